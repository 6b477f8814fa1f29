#pragma once

class QWidget;

// Gives the window of screen (a stay-on-top book) the keyboard now, in the
// program's own reckoning too. After a scope dialog closes, the window
// manager first hands the keyboard to the main window; the print job a
// command starts next opens its dialog at once, and without this it would
// belong to the main window and open behind the book.
void takeKeyboardBack(QWidget* screen);
