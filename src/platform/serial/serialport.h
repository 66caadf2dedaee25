// `platform/serial` — `serial::SerialPort` on QtSerialPort: 9600 8N1 without flow control, set
// the device, open, write pieces (each write waits until its bytes are handed to the driver),
// close after the output queue and the driver have drained (`tcdrain`), so nothing written is
// cut off by the close.

#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

namespace serial {

// One serial port at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control: set the
// device, open, write pieces, close. Writes block until the bytes are handed to the driver,
// and close() first waits until they have left the port.
class SerialPort
{
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;

    void setDevice(const QString &device) { m_device = device; }
    const QString &device() const { return m_device; }

    // False when the device does not open; errorText() then says why.
    bool open();
    bool isOpen() const;
    // False when the bytes could not all be written within the time-out.
    bool write(const QByteArray &bytes);
    void close();
    QString errorText() const;

private:
    QString m_device;
    std::unique_ptr<QSerialPort> m_port;
};

} // namespace serial
