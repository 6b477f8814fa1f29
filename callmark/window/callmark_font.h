#pragma once

#include <QFont>

// The face of callmark's windows: the fixed-pitch Hangul face of the office
// PCs at 9 points, or the one the setup installs where it is missing.
inline QFont callmarkFont() {
  QFont face;
  face.setFamilies({QStringLiteral("굴림체"), QStringLiteral("GulimChe"), QStringLiteral("NanumGothicCoding")});
  face.setPointSize(9);
  return face;
}
