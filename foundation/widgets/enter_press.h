#pragma once

class QEvent;

// Whether event is a press of Enter, on the main keyboard or the keypad.
bool isEnterPress(const QEvent* event);
