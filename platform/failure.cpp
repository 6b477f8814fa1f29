/*
 * Builds the exception, handing its base the text as UTF-8.
 */
#include "platform/failure.h"

Failure::Failure(Kind kind, const QString& text)
    : std::runtime_error(text.toStdString()), m_kind(kind), m_text(text) {}
