#pragma once

#include <Qt>

class QPainter;
class QPointF;
class QRectF;
class QString;

// Text drawn word by word, its blanks left as gaps. The reports' Hangul
// faces have a blank glyph that carries no text in PDF output (it reads
// back as a control character), so a blank drawn as a glyph would join or
// garble the words around it when a printed file is searched or copied.

// text on one line, its baseline starting at start.
void drawWords(QPainter& painter, const QPointF& start, const QString& text);

// text on one line in rect, placed by align (left, centre or right; top,
// centre or bottom).
void drawWordsIn(QPainter& painter, const QRectF& rect, Qt::Alignment align, const QString& text);
