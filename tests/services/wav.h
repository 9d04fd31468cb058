#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QtMath>

namespace tovira::test {

// A mono 16-bit WAV of a 440 Hz tone, as the reference server's speech comes.
inline QByteArray toneWav(int milliseconds) {
    constexpr int rate = 16000;
    const int samples = rate * milliseconds / 1000;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i)
        out << qint16(8000 * qSin(2 * M_PI * 440 * i / rate));
    return wav;
}

} // namespace tovira::test
