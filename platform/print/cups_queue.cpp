#include "platform/print/cups_queue.h"

#include <QFile>

#include <cups/cups.h>
#include <cups/ppd.h>

#include <vector>

namespace {

// The PPD of queue, fetched from the CUPS server; empty when there is none.
QByteArray ppdOf(const QString& queue) {
  // The PPD is still where CUPS tells what a queue's driver takes; the
  // newer destination API speaks only of what CUPS itself accepts.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const char* path = cupsGetPPD(queue.toUtf8().constData());
#pragma GCC diagnostic pop
  if (!path)
    return {};
  QFile file(QString::fromLocal8Bit(path));
  QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  file.remove();
  return text;
}

// The quoted value of a PPD line such as *LanguageLevel: "3".
QByteArray quotedValue(const QByteArray& line) {
  const qsizetype open = line.indexOf('"');
  const qsizetype close = line.indexOf('"', open + 1);
  return open >= 0 && close > open ? line.mid(open + 1, close - open - 1).trimmed() : QByteArray();
}

}  // namespace

int postScriptLevelOfPpd(const QByteArray& ppd) {
  if (ppd.isEmpty())
    return 0;
  int level = 2;
  for (const QByteArray& raw : ppd.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.startsWith("*cupsFilter:") || line.startsWith("*cupsFilter2:")) {
      const QByteArray source = quotedValue(line).split(' ').first();
      if (source != "application/vnd.cups-postscript" && source != "application/postscript")
        return 0;
    } else if (line.startsWith("*LanguageLevel:")) {
      level = quotedValue(line).toInt() >= 3 ? 3 : 2;
    }
  }
  return level;
}

int postScriptLevelOfQueue(const QString& queue) {
  // A queue's instance ("queue/instance") shares the queue's driver.
  return postScriptLevelOfPpd(ppdOf(queue.section(u'/', 0, 0)));
}

int submitToQueue(const QString& queue, const QString& file, const QString& title, const QList<CupsOption>& options,
                  QString* error) {
  std::vector<cups_option_t> cupsOptions;
  cupsOptions.reserve(options.size());
  for (const auto& [name, value] : options)
    cupsOptions.push_back({const_cast<char*>(name.constData()), const_cast<char*>(value.constData())});
  const int job = cupsPrintFile(queue.section(u'/', 0, 0).toUtf8().constData(), QFile::encodeName(file).constData(),
                                title.toUtf8().constData(), static_cast<int>(cupsOptions.size()),
                                cupsOptions.empty() ? nullptr : cupsOptions.data());
  if (job == 0 && error)
    *error = QString::fromUtf8(cupsLastErrorString());
  return job;
}
