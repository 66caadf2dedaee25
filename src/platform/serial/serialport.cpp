#include "platform/serial/serialport.h"

#include <QSerialPort>

#include <termios.h>
#include <unistd.h>

namespace serial {

namespace {

constexpr int WriteTimeoutMs = 5000;

} // namespace

SerialPort::SerialPort() = default;

SerialPort::~SerialPort()
{
    close();
}

bool SerialPort::open()
{
    close();
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(m_device);
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

bool SerialPort::isOpen() const
{
    return m_port && m_port->isOpen();
}

bool SerialPort::write(const QByteArray &bytes)
{
    if (!isOpen())
        return false;
    if (m_port->write(bytes) != bytes.size())
        return false;
    while (m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(WriteTimeoutMs))
            return false;
    }
    return true;
}

void SerialPort::close()
{
    if (!isOpen())
        return;
    while (m_port->bytesToWrite() > 0 && m_port->waitForBytesWritten(WriteTimeoutMs)) {
    }
    // The driver may still hold bytes that were handed to it: wait until they are sent.
    ::tcdrain(m_port->handle());
    m_port->close();
}

QString SerialPort::errorText() const
{
    return m_port ? m_port->errorString() : QString();
}

} // namespace serial
