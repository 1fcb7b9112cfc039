/*
 * Holds the embedded cursor files of a model, decoded once per slot, and picks the cursor a zone
 * shows. load decodes each embedded slot the first time a zone names it, skipping the block's
 * 4-byte length, and reports a block that does not read. A reference zone carries the slot of the
 * zone it names, so embedded serves both kinds from the same table. apply hands an animated cursor
 * to the widget to run by itself; otherwise it sets a stock cursor, or the arrow when there is no
 * zone.
 */
#include "zone_cursors.h"

#include "platform/animated_cursor.h"
#include "platform/cursor_file.h"
#include "platform/stock_cursors.h"

#include <QWidget>

namespace corvala {

namespace {

// A cursor block: the 4-byte length of the cursor file, then its bytes.
constexpr qsizetype CursorBlockHeader = 4;

}  // namespace

ZoneCursors::ZoneCursors() = default;
ZoneCursors::~ZoneCursors() = default;

void ZoneCursors::clear()
{
    embedded_.clear();
}

void ZoneCursors::load(const SimulationModel& model, const std::function<void(const QString&)>& report)
{
    embedded_.clear();
    embedded_.resize(model.CursorBlocks.size());
    ForEachZone(model, [&](int frame, int ordinal, const TZone& zone) {
        // A slot already decoded is not read again; a slot that failed stays empty and is tried,
        // and reported, again for the next zone naming it.
        if (!zone.hasCursor() || zone.CursorKind != ckEmbedded || zone.CursorSlot < 0 ||
            static_cast<std::size_t>(zone.CursorSlot) >= model.CursorBlocks.size() ||
            embedded_[static_cast<std::size_t>(zone.CursorSlot)])
            return;
        const QByteArray& block = model.CursorBlocks[static_cast<std::size_t>(zone.CursorSlot)];
        CursorFileResult read = ReadCursorFile(block.mid(CursorBlockHeader));
        if (!read.ok()) {
            report(QStringLiteral("%1: the cursor %2 cannot be read: %3")
                       .arg(QString::fromStdString(dqf::FrameZone(frame, ordinal)),
                            QString::fromLatin1(zone.CursorFileName.data(), static_cast<qsizetype>(zone.CursorFileName.size())),
                            QString::fromStdString(read.error)));
            return;
        }
        embedded_[static_cast<std::size_t>(zone.CursorSlot)] = std::make_unique<AnimatedCursor>(std::move(*read.cursor));
    });
}

AnimatedCursor* ZoneCursors::embedded(const TZone& zone) const
{
    // Only embedded and reference kinds look in the table; a slot whose file did not read gives
    // null, and the caller falls back to a stock cursor.
    if ((zone.CursorKind != ckEmbedded && zone.CursorKind != ckReference) || zone.CursorSlot < 0 ||
        static_cast<std::size_t>(zone.CursorSlot) >= embedded_.size())
        return nullptr;
    return embedded_[static_cast<std::size_t>(zone.CursorSlot)].get();
}

void ZoneCursors::apply(QWidget& widget, const TZone* zone)
{
    if (zone) {
        if (AnimatedCursor* cursor = embedded(*zone)) {
            cursor->applyTo(&widget);
            return;
        }
    }
    widget.setCursor(zone ? cursorOf(*zone) : QCursor(Qt::ArrowCursor));
}

QCursor ZoneCursors::cursorOf(const TZone& zone) const
{
    if (AnimatedCursor* cursor = embedded(zone))
        return cursor->currentCursor();
    // Any kind that IsStockCursorKind rejects, including an embedded kind whose file did not read,
    // falls back to stock cursor 0.
    return StockCursor(IsStockCursorKind(zone.CursorKind) ? zone.CursorKind : 0);
}

}  // namespace corvala
