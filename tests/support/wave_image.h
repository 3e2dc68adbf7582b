#pragma once

// WAVE images made by hand, for the reader's tests and the player's.

#include <QByteArray>

#include <cstdint>

namespace kvtest {

inline void Put16(QByteArray& b, int v) {
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

inline void Put32(QByteArray& b, std::uint32_t v) {
    Put16(b, int(v & 0xffff));
    Put16(b, int(v >> 16));
}

// A WAVE image: RIFF header, an optional chunk before "fmt ", "fmt ", "data".
inline QByteArray Wave(int format, int channels, std::uint32_t rate, int bits,
                       const QByteArray& samples, const QByteArray& extraChunk = {}) {
    QByteArray body("WAVE");
    body += extraChunk;
    body += "fmt ";
    Put32(body, 16);
    Put16(body, format);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * std::uint32_t(channels * bits / 8));
    Put16(body, channels * bits / 8);
    Put16(body, bits);
    body += "data";
    Put32(body, std::uint32_t(samples.size()));
    body += samples;
    QByteArray out("RIFF");
    Put32(out, std::uint32_t(body.size()));
    return out + body;
}

} // namespace kvtest
