#include "callmark/serial/serial_call_receiver.h"

#include "callmark/serial/call_keeper_parser.h"
#include "callmark/serial/caller_id_devices.h"
#include "callmark/settings/caller_settings.h"
#include "foundation/settings/device_ports.h"

#include <QFile>
#include <QSerialPort>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString portLine(int port) { return QStringLiteral(" 통신포트 COM") + QString::number(port); }

// A port as the status line names it: "COM1:".
QString portName(int port) { return QStringLiteral("COM%1:").arg(port); }

const QString kNoDeviceOnPort = QStringLiteral(" 단말기 종류가 설정되지 않아 이 포트로 오는 전화를 받지 않습니다.");
const QString kChooseDevice = QStringLiteral(" 환경설정에서 단말기 종류를 설정하십시오");

const QString kNoRights = QStringLiteral("열 권한이 없습니다 (이 사용자를 dialout 그룹에 넣으십시오)");

// Why path cannot be a serial port before it is opened; empty when it may
// be one. Anything but a character device (a file, a folder, a FIFO, whose
// opening would wait for a writer) is refused.
QString portProblem(const QString& path) {
  if (path.isEmpty()) return QStringLiteral("장치 경로가 설정되어 있지 않습니다");
  const QByteArray native = QFile::encodeName(path);
  struct stat info{};
  if (::stat(native.constData(), &info) != 0)
    return errno == EACCES ? kNoRights : QStringLiteral("장치가 없습니다");
  if (!S_ISCHR(info.st_mode)) return QStringLiteral("통신 장치가 아닙니다");
  if (::access(native.constData(), R_OK | W_OK) != 0) return kNoRights;
  return {};
}

// The device node at path (links followed), or 0 when there is none.
dev_t deviceAt(const QString& path) {
  struct stat info{};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISCHR(info.st_mode)) return 0;
  return info.st_rdev;
}

QString openFailure(const QSerialPort& serial) {
  switch (serial.error()) {
    case QSerialPort::DeviceNotFoundError:
      return QStringLiteral("장치가 없습니다");
    case QSerialPort::PermissionError:
      return kNoRights;
    default:
      return serial.errorString();
  }
}

}  // namespace

SerialCallReceiver::SerialCallReceiver(const CallerSettings& settings, Hooks hooks)
    : m_settings(settings), m_hooks(std::move(hooks)), m_clock([] { return QDateTime::currentDateTime(); }) {
  m_thread.runBlocking([this] {
    m_retry = std::make_unique<QTimer>();
    m_retry->setInterval(kRetryInterval);
    QObject::connect(m_retry.get(), &QTimer::timeout, m_retry.get(), [this] { watchPorts(); });
  });
}

SerialCallReceiver::~SerialCallReceiver() {
  // The ports and the timer are the thread's to delete.
  m_thread.runBlocking([this] {
    closePorts();
    m_retry.reset();
  });
}

void SerialCallReceiver::setClock(std::function<QDateTime()> clock) {
  m_thread.runBlocking([&] { m_clock = std::move(clock); });
}

void SerialCallReceiver::status(const QString& text) {
  toOwner([this, text] {
    if (m_hooks.status) m_hooks.status(text);
  });
}

void SerialCallReceiver::start() {
  stop();
  m_device = &callerIdDevice(m_settings.deviceCode);
  m_portSettings = {m_settings.portsUsed, m_settings.deviceClock, m_settings.callKeeperKey};
  QList<QStringList> notes;
  m_thread.runBlocking([&] { notes = openPorts(); });
  if (m_hooks.clearNotes) m_hooks.clearNotes();
  for (const QStringList& lines : notes)
    if (m_hooks.note) m_hooks.note(lines);
}

void SerialCallReceiver::stop() {
  m_thread.runBlocking([this] { closePorts(); });
}

QList<QStringList> SerialCallReceiver::openPorts() {
  m_callKeeperCheck = false;
  for (std::atomic<int>& dropped : m_dropped) dropped = 0;
  m_droppedBytes.fill(0);
  QList<QStringList> notes;
  bool usedOnes = false;
  for (int port = 1; port <= 5; ++port) {
    if (!m_portSettings.used[port - 1]) continue;
    usedOnes = true;
    openPort(port, false, &notes);
  }
  if (usedOnes) m_retry->start();
  return notes;
}

void SerialCallReceiver::closePorts() {
  if (m_retry) m_retry->stop();
  for (int port = 1; port <= 5; ++port) closePort(port);
}

// A device that went away does not always make its port fail (a
// pseudo-terminal whose other end closed stays quiet): the device behind
// each open port is looked at too, and a port whose device is gone or was
// replaced by another counts as failed.
void SerialCallReceiver::watchPorts() {
  for (int port = 1; port <= 5; ++port) {
    if (!m_portSettings.used[port - 1]) continue;
    if (!isOpen(port)) {
      openPort(port, true, nullptr);
    } else if (deviceAt(m_paths[port - 1]) != m_devices[port - 1]) {
      portFailed(port);
    }
  }
}

void SerialCallReceiver::droppedWithoutDevice(int port, qsizetype bytes) {
  const qint64 count = m_droppedBytes[port - 1] += bytes;
  status(portName(port) + QStringLiteral(" 단말기 종류가 설정되지 않아 받은 자료 %1바이트를 버렸습니다.").arg(count));
}

void SerialCallReceiver::frameDropped(int port, const QString& why) {
  const int count = ++m_dropped[port - 1];
  status(portName(port) + QStringLiteral(" 알아볼 수 없는 자료 %1건을 버렸습니다 (마지막: %2)").arg(count).arg(why));
}

// The port may be in the middle of telling its read: it is closed and cut
// off now and deleted once control is back in the thread's event loop.
void SerialCallReceiver::closePort(int port) {
  m_parsers[port - 1].reset();
  m_open[port - 1] = false;
  if (QSerialPort* serial = m_ports[port - 1].release()) {
    serial->disconnect();
    serial->close();
    serial->deleteLater();
  }
}

bool SerialCallReceiver::openPort(int port, bool again, QList<QStringList>* notes) {
  const CallerIdDevice& device = *m_device;
  const QString path = devicePortPath(QStringLiteral("COM%1").arg(port));
  auto serial = std::make_unique<QSerialPort>();
  serial->setPortName(path);
  serial->setBaudRate(device.baudRate);
  serial->setDataBits(QSerialPort::Data8);
  serial->setParity(QSerialPort::NoParity);
  serial->setStopBits(QSerialPort::OneStop);
  serial->setFlowControl(QSerialPort::NoFlowControl);
  QString problem = portProblem(path);
  if (problem.isEmpty() && !serial->open(QIODevice::ReadWrite)) problem = openFailure(*serial);
  if (!problem.isEmpty()) {
    if (notes)
      notes->append({QString(), portLine(port), device.nameText + QStringLiteral(" 초기화에 문제가 발생하였습니다."),
                     QStringLiteral(" 장치: ") + path, QStringLiteral(" 원인: ") + problem,
                     QStringLiteral(" 장치가 준비되면 다시 엽니다.")});
    return false;
  }
  // Without a box chosen nothing that comes is read as a call: the pane
  // says so rather than call the port ready.
  QStringList lines{QString(), portLine(port)};
  if (isCallerIdDevice(device.code))
    lines.append(device.nameText + QStringLiteral(" 정상적으로 준비되었습니다."));
  else
    lines << kNoDeviceOnPort << kChooseDevice;
  // A pseudo-terminal or an adapter without modem lines refuses them; the
  // data lines work all the same.
  const bool dtrSet = serial->setDataTerminalReady(device.dtr);
  const bool rtsSet = serial->setRequestToSend(device.rts);
  serial->clearError();
  if (!dtrSet || !rtsSet) lines.append(QStringLiteral(" 모뎀 신호(DTR, RTS)를 설정할 수 없는 포트입니다."));
  const std::optional<QByteArray> key = callKeeperKeyBytes(m_portSettings.callKeeperKey);
  if (device.code == u"5" && !key)
    lines.append(QStringLiteral(" 콜키퍼 암호키(CKKEY)가 16진수 10자리가 아닙니다."));
  // The pane tells how the start went; a device back later is news of the
  // line, for the status line.
  if (notes) notes->append(lines);
  if (again) status(portName(port) + device.nameText + QStringLiteral(" 다시 연결되어 정상적으로 준비되었습니다."));

  QSerialPort* opened = serial.get();
  QObject::connect(opened, &QSerialPort::readyRead, opened, [this, port] { received(port); });
  QObject::connect(opened, &QSerialPort::errorOccurred, opened, [this, port](QSerialPort::SerialPortError error) {
    if (error == QSerialPort::ResourceError) portFailed(port);
  });
  m_paths[port - 1] = path;
  m_devices[port - 1] = deviceAt(path);
  m_ports[port - 1] = std::move(serial);
  m_parsers[port - 1] = makeCallerIdParser(
      device, parserContext(port),
      {m_portSettings.deviceClock, key.value_or(QByteArray(5, '\0')), &m_callKeeperCheck});
  m_open[port - 1] = true;
  if (!device.openingQuery.isEmpty()) opened->write(device.openingQuery);
  return true;
}

ParserContext SerialCallReceiver::parserContext(int port) {
  ParserContext context;
  context.port = port;
  context.clock = [this] { return m_clock(); };
  context.call = [this, port](const ParsedCall& call) {
    m_pendingCalls.push_back({port, call.line, QString(), call.dateTimeText, call.number, call.bufferMark, QString()});
    if (!call.repaired.isEmpty()) status(portName(port) + u' ' + call.repaired);
  };
  context.note = [this](const QStringList& lines) {
    toOwner([this, lines] {
      if (m_hooks.note) m_hooks.note(lines);
    });
  };
  context.acknowledge = [this] { sendToOpenPorts(kCallStarAcknowledge); };
  context.dropped = [this, port](const QString& why) { frameDropped(port, why); };
  return context;
}

void SerialCallReceiver::received(int port) {
  QByteArray bytes = m_ports[port - 1]->readAll();
  if (m_device->dropsNul) bytes.removeIf([](char byte) { return byte == '\0'; });
  if (CallerIdParser* parser = m_parsers[port - 1].get())
    parser->feed(bytes);
  else if (!bytes.isEmpty())
    droppedWithoutDevice(port, bytes.size());
  // Each call is kept here, as it came, before the window hears of it.
  std::vector<IncomingCall> calls;
  calls.swap(m_pendingCalls);
  for (IncomingCall& call : calls) {
    keepOnArrival(call);
    toOwner([this, call] {
      if (m_hooks.record) m_hooks.record(call);
    });
  }
}

// A device that went away (a USB box pulled out): its port is closed, so it
// does not report the same error on and on.
void SerialCallReceiver::portFailed(int port) {
  closePort(port);
  status(portName(port) + m_device->nameText + QStringLiteral(" 연결이 끊어졌습니다. 장치가 다시 연결되면 다시 엽니다."));
}

void SerialCallReceiver::sendToOpenPorts(QByteArrayView bytes) {
  for (int port = 1; port <= 5; ++port)
    if (m_portSettings.used[port - 1] && isOpen(port)) m_ports[port - 1]->write(bytes.data(), bytes.size());
}

void SerialCallReceiver::checkDevice() {
  const CallerIdDevice& device = m_device ? *m_device : callerIdDevice(m_settings.deviceCode);
  if (!isCallerIdDevice(device.code)) {
    if (m_hooks.note) m_hooks.note({QString(), kChooseDevice, QStringLiteral(" 현재 지정된 단말기가 없습니다.")});
  } else if (device.code == u"5") {
    m_thread.runBlocking([this] { m_callKeeperCheck = true; });
  } else if (!device.statusQuery.isEmpty()) {
    const QByteArray query = device.statusQuery;
    m_thread.runBlocking([this, &query] { sendToOpenPorts(query); });
  }
}
