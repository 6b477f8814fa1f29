#pragma once

#include "callmark/calls/call_receiver.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/serial/caller_id_parser.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QStringList>

#include <sys/types.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QSerialPort;
class QTimer;
struct CallerIdDevice;
struct CallerSettings;

// The receiver of the serial caller-ID devices: the ports COM1 to COM5 that
// the settings mark as used, opened on their device paths
// (settings/device_ports.h) with the line settings of the chosen device
// (caller_id_devices.h), 8 data bits, no parity, 1 stop bit, no flow
// control. What a port reads goes to that port's parser; the calls it finds
// go to the record slot with the port, the line, the date-time text and the
// buffer mark (no line label, no call key).
//
// start() tells in the left pane, port by port, whether the device is
// ready; a port that does not open is reported there with its device path
// and the reason (no such device, not a device, no rights: the dialout
// group), and one whose modem lines (DTR, RTS) cannot be set (a
// pseudo-terminal has none) is noted and stays open. Every kRetryInterval
// a port in use that failed to open, or whose device went away (its device
// node gone or replaced), is tried again until it opens. What happens to a
// port after the start (its device lost, back again), the frames a parser
// drops, counted per port, and what a parser left out of a call it logged
// go to the status line. Failures never throw.
//
// User-interface thread only.
class SerialCallReceiver : public CallReceiver {
 public:
  struct Hooks {
    std::function<void(const IncomingCall& call)> record;
    // Lines for the call window's left pane; clearNotes empties it.
    std::function<void(const QStringList& lines)> note;
    std::function<void()> clearNotes;
    // The status line: a port lost or back, the frames dropped on a port so
    // far, what was left out of a call's frame.
    std::function<void(const QString& text)> status;
  };

  static constexpr int kRetryInterval = 2000;  // ms

  // settings: the call window's, read at every start; it must outlive the
  // receiver.
  SerialCallReceiver(const CallerSettings& settings, Hooks hooks);
  ~SerialCallReceiver() override;

  // Closes every port, then opens those in use afresh, with new parsers.
  void start() override;
  // Closes every port.
  void stop() override;

  // The check of the device: sends its status query to every port in use
  // that is open, or, for the one-line box, waits for its next answer; with
  // no device chosen, says so in the left pane.
  void checkDevice();

  bool isOpen(int port) const;
  // The frames of port dropped since the last start.
  int droppedFrames(int port) const { return m_dropped[port - 1]; }
  // The clock the parsers stamp calls with; the system clock unless set.
  void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

 private:
  // Opens port for the chosen device; again: a retry, which says nothing
  // when it fails once more. Whether it opened.
  bool openPort(int port, bool again);
  // Every kRetryInterval: opens the ports in use that are closed, and
  // closes those whose device went away.
  void watchPorts();
  void frameDropped(int port, const QString& why);
  void received(int port);
  void portFailed(int port);
  void closePort(int port);
  void sendToOpenPorts(QByteArrayView bytes);
  ParserContext parserContext(int port);

  const CallerSettings& m_settings;
  Hooks m_hooks;
  std::function<QDateTime()> m_clock;
  const CallerIdDevice* m_device = nullptr;
  std::array<std::unique_ptr<QSerialPort>, 5> m_ports;
  std::array<std::unique_ptr<CallerIdParser>, 5> m_parsers;
  std::array<int, 5> m_dropped{};
  std::unique_ptr<QTimer> m_retry;
  // The path and device node each open port was opened on.
  std::array<QString, 5> m_paths;
  std::array<dev_t, 5> m_devices{};
  bool m_callKeeperCheck = false;
  std::vector<IncomingCall> m_pendingCalls;  // found in the read being parsed
};
