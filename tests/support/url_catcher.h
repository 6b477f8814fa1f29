#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Catches the web addresses the desktop is asked to open, for the length
// of a test, so no browser starts. A test binary that uses it lists this
// header among its sources, so that it is run through moc.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  UrlCatcher() {
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
  }
  ~UrlCatcher() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  }
  QList<QUrl> urls;
  QStringList opened;  // the addresses as text

 public slots:
  void open(const QUrl& url) {
    urls.append(url);
    opened.append(url.toString());
  }
};
