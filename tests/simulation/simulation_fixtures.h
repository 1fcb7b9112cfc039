#pragma once

#include "simulation/simulation.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace corvala::testing {

// A small picture of few colours (kept exactly by the GIF encoder), different for every index.
QImage TestPicture(int index, QSize size = {24, 16});
std::vector<QImage> TestPictures(int count, QSize size = {24, 16});

// A model of five frames that uses everything the version can store: every kind of zone, text
// blocks with all their fields, stock, embedded and referenced cursors, a sound, modifier keys,
// outlines, timers, a frame without zones between frames with zones, and a last frame without zones.
SimulationModel RichModel(std::uint16_t version);

// A file of the rich model, as the writer makes it.
QByteArray RichFile(std::uint16_t version);

// Hand-assembled file parts, independent of the writer.
std::string Le16(unsigned value);
std::string Le32(std::uint32_t value);
std::string Text(const std::string& value);  // with its zero byte
// A zone record: its 2-byte length, then the body.
std::string ZoneRecord(const std::string& body);
// Layout A zone body: kind, flags, rectangle, target, reserved byte, then the kind data.
std::string LayoutA(int kind, int flags, int target, const std::string& kindData = {}, int left = 1, int top = 2,
                    int right = 3, int bottom = 4);
// Layout B zone body (0x0110 adds the 4-byte timer delay before the kind data).
std::string LayoutB(bool withTimerDelay, int kind, int flags, int shape, int pointCount, int target,
                    std::uint32_t timerDelay = 0, const std::string& kindData = {});
// A frame record holding the zone records.
std::string FrameRecord(const std::vector<std::string>& zones);
// Header, a GIF image of `frames` test pictures, and the records.
QByteArray FileOf(std::uint16_t version, int frames, const std::vector<std::string>& records, int origin = 1,
                  int fileType = 0);

}  // namespace corvala::testing
