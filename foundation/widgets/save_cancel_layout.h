#pragma once

#include <QString>

#include <functional>

class QDialog;
class QVBoxLayout;
class QWidget;

// The layout of the settings dialogs: page above a row of "저장[F12]"
// (object name "BitBtnOK", pressing runs save) and "취소[Esc]"
// ("BitBtnCancel", rejecting the dialog), at the right. The captions may be
// given with the blank some dialogs put before them. Returns the dialog's
// layout. The dialog's F12 key is its own to bind.
QVBoxLayout* layOutAboveSaveAndCancel(QDialog& dialog, QWidget* page, const std::function<void()>& save,
                                      const QString& saveCaption = QStringLiteral("저장[F12]"),
                                      const QString& cancelCaption = QStringLiteral("취소[Esc]"));
