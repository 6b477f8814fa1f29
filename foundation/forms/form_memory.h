#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

class QTableView;
class QWidget;

// Form memory: where the user left each screen, how the user arranged its
// grids, and the background colour of the next screen, all kept per PC in
// INI files of the per-PC settings folder (perPcSettingsFolder()):
// SLPOSITION.INI (one section per form key: TOP, LEFT, HEIGHT, WIDTH),
// SLCOLOR.INI (section COLOR) and one layout file per grid, key + ".INI".
//
// A screen passes a key of its own (its unit or form name, such as
// "uSLEvent"); the same key names its position section and its grid layout
// file. The usual pattern: on show, setFormColor(this, xColor()),
// xLoadGridLayout, xReadPosition; on close, xWritePosition and
// xSaveGridLayout.
//
// Nothing is cached: every call opens, reads or writes, and closes its file.
// Missing files and keys give the defaults described below; a failure to
// read or write a file throws Failure(IoError). User-interface thread only.

// --- Window position ---------------------------------------------------------

// Places form as stored under key: TOP and LEFT, or top and left when not
// stored; when form is resizable (its minimum and maximum sizes differ) also
// HEIGHT and WIDTH, or 640 by 1022 when not stored, never below the
// minimum its layout needs; a fixed form keeps the size showing gives it.
// At a resizable form's first opening (nothing stored), a dialog takes the
// size it gave itself (resize() before this call), or, when it gave itself
// none, the size its content needs, instead of the default. A resizable
// form the free area of its screen cannot hold, stored or default, first
// has its corner moved in (up, left), keeping its size, and only then
// shrinks to the free area (never below the minimum its layout needs); one
// that fits stays as it is.
// When the settings folder does not exist, form is placed at top, left and
// keeps its size. Stored values are read leniently (xToInt); one beyond the
// integer range counts as not stored. A position that would leave the
// window off every screen is brought back (bringOntoScreens). Returns true.
//
// Corner and size are those of the client area (the window without the
// frame the window manager draws), in xReadPosition and xWritePosition
// alike, so a window reopened comes back exactly where it was closed,
// whether or not the window manager has framed it yet.
bool xReadPosition(QWidget* form, const QString& key, int top, int left);

// Stores where form stands now under key: the corner, height and width of
// its client area, creating the settings folder when missing. Returns true.
// A form stores its own place, never a corner its owner passes: a default
// corner stored would forget where the user moved it.
bool xWritePosition(QWidget* form, const QString& key);

// The top-left corner at which a window stored at topLeft opens, given the
// geometries of the screens (primary first). It stays where it is when one
// screen shows the 10 by 40 pixels at its corner (the title bar's grip).
// Otherwise it is brought onto the screen nearest to it, axis by axis: a top
// too low for the grip becomes the screen's top + 100, a left too far right
// becomes the screen's left + 10, and one above or left of the screen moves
// to its edge. With no screens, only negative values change (to 0).
QPoint bringOntoScreens(QPoint topLeft, const QList<QRect>& screens);

// --- Form colour -------------------------------------------------------------

// The background colour for the next form, from section COLOR of
// SLCOLOR.INI: ColorMode "3" (the default) gives ColorUser (default white);
// "2" takes the next of the 12 palette colours after the index stored in
// Color and stores the new index; any other mode gives 0xEBEBEB. Creates the
// settings folder when missing.
QColor xColor();

// The 12 colours that ColorMode "2" takes in turn, as 0x00BBGGRR values,
// index 1 first.
const std::array<quint32, 12>& automaticFormColors();

// The colour of a 0x00BBGGRR value, as the settings files hold colours;
// the high byte is ignored.
QColor fromWindowsColor(quint32 bgr);
// The 0x00BBGGRR value of color.
quint32 toWindowsColor(const QColor& color);

// Paints the background of form (and of children that do not paint their own
// ground) in color.
void setFormColor(QWidget* form, const QColor& color);

// --- Grid layout -------------------------------------------------------------
//
// A grid is a QTableView whose model describes each column (logical section)
// in its horizontal header data: kGridFieldNameRole gives the name of the
// field the column shows (when the model gives none, the column's title
// stands for it), and Qt::TextAlignmentRole the column's alignment, which
// the model also applies to the column's cells and takes through
// setHeaderData (a model that refuses it keeps its alignments). The grid's
// column i is the column shown at visual position i; the grid's font is the
// view's font, its title font the horizontal header's.
//
// The layout file (key + ".INI"): VAR/STA "GO" or "NO", VAR/FSIZE and
// VAR/FNAME, and for each column i from 0 FLD/i (field name), LEN/i (width in
// pixels), ALI/i ("L", "R" or "C").

constexpr int kGridFieldNameRole = Qt::UserRole + 100;

// Applies the layout file of key to grid. When STA is "GO", column i shows
// the field FLD i (moved there from where it stood; a field the grid lacks,
// or one already placed before i, leaves column i as it is), takes the width
// LEN i and the alignment ALI i ("L" left, "R" right, anything else centre);
// missing keys keep the column's own values. Then, whatever STA held: writes
// "GO" to STA, sets the grid's and the title's font to FNAME (default
// "굴림체") at size FSIZE (default the grid's size; below 8 or above 20,
// or not a number, 9). Creates the settings folder when missing. Returns true.
bool xLoadGridLayout(const QString& key, QTableView* grid);

// Writes the field name, width and alignment of every column of grid, and
// its font size and name, to the layout file of key; STA is left alone.
// Returns true.
bool xSaveGridLayout(const QString& key, QTableView* grid);

// Writes "NO" to STA of key's layout file: the next xLoadGridLayout leaves
// the columns as designed (fonts still apply), and the next xSaveGridLayout
// stores them. Returns true.
bool xResetGridLayout(const QString& key);
