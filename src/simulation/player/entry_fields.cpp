/*
 * Lays pooled entry widgets over the simulation picture, one for each entry zone of the shown
 * frame, and judges what is typed into them. beginFrame hides and resets every pooled field,
 * create takes the next field and answer record for each zone, and finishFrame chains their tab
 * order; records and frame lists hold only until the next beginFrame. Key, Tab, change and click
 * reactions set on each field run CheckAnswers over the visible fields and ask the host for a
 * verdict or to advance to the zone's target frame. The answer log and carried texts outlive
 * frames until forgetSimulation.
 */
#include "entry_fields.h"

#include "answer_rules.h"
#include "simulation_colors.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>

#include <algorithm>
#include <set>

namespace corvala {

namespace {

// Used when the zone names no size or one of zero or less: FontSize 12 with tfFontSize gives 12
// points, FontSize 0 gives 8.
constexpr int DefaultFontPoints = 8;
const char* const DefaultFontName = "MS Sans Serif";

bool Has(const TZone& zone, std::uint32_t flag)
{
    return (zone.TextFlags & flag) != 0;
}

QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The reference cast throws std::bad_cast for a widget that is not also an EntryFieldState.
EntryFieldState& StateOf(QWidget& field)
{
    return dynamic_cast<EntryFieldState&>(field);
}

const EntryFieldState& StateOf(const QWidget& field)
{
    return dynamic_cast<const EntryFieldState&>(field);
}

// The font and colours the zone asks for; the caller names the font when the zone does not.
void Dress(QWidget& field, const TZone& zone, const QString& fontName, const QColor& background)
{
    QFont font(fontName);
    font.setPointSize(Has(zone, tfFontSize) && zone.FontSize > 0 ? zone.FontSize : DefaultFontPoints);
    font.setBold(Has(zone, tfBold));
    font.setItalic(Has(zone, tfItalic));
    font.setUnderline(Has(zone, tfUnderline));
    font.setStrikeOut(Has(zone, tfStrikeOut));
    field.setFont(font);
    QPalette palette = field.palette();
    const QColor text = Has(zone, tfFontColor) ? ColorOfCode(zone.FontColor) : WindowTextColor();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, background);
    field.setPalette(palette);
    // A transparent background, as ColorOfCode gives for 0x1FFFFFFF, leaves the field unfilled.
    field.setAutoFillBackground(background.alpha() != 0);
}

}  // namespace

SimulationEntryFields::SimulationEntryFields(QWidget& parent, EntryFieldHost& host) : parent_(parent), host_(host) {}

SimulationEntryFields::~SimulationEntryFields() = default;

// Only memo fields are destroyed; the single-line and address pools keep their widgets for later
// frames.
void SimulationEntryFields::forgetSimulation()
{
    answerLog_.clear();
    carriedTexts_.clear();
    // A new simulation may be loaded from a verdict that one of these fields gave, while its key
    // event is still being handled: the fields go once that is over. Until then the player, their
    // parent, still owns them.
    for (std::unique_ptr<TEditWW>& field : memoFields_.fields) {
        field->hide();
        // release() keeps the clear() below from deleting the widget at once; deleteLater deletes
        // it back in the event loop.
        field.release()->deleteLater();
    }
    memoFields_.fields.clear();
    memoFields_.next = 0;
    frameFields_.clear();
    tabSubmitFields_.clear();
    clickSubmitFields_.clear();
}

// Only hides: texts, reactions, records and counters stay, and CheckAnswers, which stops at the
// first hidden field, then finds nothing to check and passes.
void SimulationEntryFields::hideAll()
{
    for (auto& field : memoFields_.fields)
        field->hide();
    for (auto& field : singleLineFields_.fields)
        field->hide();
    for (auto& field : addressFields_.fields)
        field->hide();
}

// Undoes what the last zone set on each field: hidden, enabled, no cursor, no text, and the
// reactions cleared so handlers holding this field do not fire for its next zone; tfSkip's
// click-only focus goes back to StrongFocus.
template <class Field>
void SimulationEntryFields::resetTextFields(Pool<Field>& pool)
{
    for (auto& field : pool.fields) {
        field->hide();
        field->setEnabled(true);
        field->unsetCursor();
        field->reactions = {};
        field->clearText();
        field->setFocusPolicy(Qt::StrongFocus);
    }
    pool.next = 0;
}

void SimulationEntryFields::beginFrame()
{
    resetTextFields(memoFields_);
    resetTextFields(singleLineFields_);
    for (auto& field : addressFields_.fields) {
        field->hide();
        field->unsetCursor();
    }
    addressFields_.next = 0;
    nextRecord_ = 0;
    frameFields_.clear();
    tabSubmitFields_.clear();
    clickSubmitFields_.clear();
    focusPending_ = false;
    addressFocused_ = false;
}

// Hands out fields in order, making one only when every field made is in use this frame: with two
// made and next at 2, a third zone adds one and next becomes 3.
template <class Field>
Field& SimulationEntryFields::take(Pool<Field>& pool)
{
    if (pool.next == pool.fields.size()) {
        auto field = std::make_unique<Field>(&parent_);
        field->hide();
        pool.fields.push_back(std::move(field));
    }
    return *pool.fields[pool.next++];
}

TTextAnswerStruct& SimulationEntryFields::takeRecord(int& index)
{
    if (nextRecord_ == answerRecords_.size())
        answerRecords_.emplace_back();
    index = static_cast<int>(nextRecord_++);
    TTextAnswerStruct& record = answerRecords_[static_cast<std::size_t>(index)];
    // Resetting brings SourceFrame and SourceZone back to -1 and Answer to empty, so nothing of an
    // earlier zone remains.
    record = {};
    return record;
}

void SimulationEntryFields::create(const TZone& zone, int ordinal)
{
    if (zone.Kind == zkAddress)
        createAddressField(zone, ordinal);
    else
        createTextField(zone, ordinal);
}

// The first two points are the corners; a second point left of or above the first gives zero width
// or height. (10,20) and (110,45) give a 100 by 25 field at (10,20).
void SimulationEntryFields::placeField(QWidget& field, const TZone& zone)
{
    const ZonePoint& topLeft = zone.Points[0];
    const ZonePoint& bottomRight = zone.Points[1];
    field.setGeometry(topLeft.X, topLeft.Y, std::max(0, bottomRight.X - topLeft.X), std::max(0, bottomRight.Y - topLeft.Y));
    frameFields_.push_back(&field);
    // Nothing on the simulated screen names a field to a screen reader: it is called by its place.
    field.setAccessibleName(
        (zone.Kind == zkAddress ? QStringLiteral("Address field %1") : QStringLiteral("Entry field %1")).arg(frameFields_.size()));
}

// The zone with ordinal 1 takes focus; if its field is disabled the claim passes to each later
// text field made until an enabled one takes it.
void SimulationEntryFields::takeFocusIfFirst(QWidget& field, int ordinal)
{
    if (ordinal != 1 && !focusPending_)
        return;
    if (field.isEnabled()) {
        field.setFocus(Qt::OtherFocusReason);
        focusPending_ = false;
    } else {
        focusPending_ = true;
    }
}

void SimulationEntryFields::createTextField(const TZone& zone, int ordinal)
{
    // Masked zones get a single-line field, all others a memo; memo stays null for single-line.
    const bool masked = Has(zone, tfMasked);
    TEditWW* memo = masked ? nullptr : &take(memoFields_);
    QWidget& field = masked ? static_cast<QWidget&>(take(singleLineFields_)) : *memo;
    EntryFieldState& state = StateOf(field);

    TTextAnswerStruct& record = takeRecord(state.answerRecord);
    record.ZoneOrdinal = ordinal;
    record.TargetFrame = zone.TargetFrame;
    placeField(field, zone);

    if (memo) {
        Qt::Alignment alignment = Qt::AlignLeft;
        if (Has(zone, tfAlignLeft))
            alignment = Qt::AlignLeft;
        if (Has(zone, tfAlignRight))
            alignment = Qt::AlignRight;
        if (Has(zone, tfAlignCenter))
            alignment = Qt::AlignHCenter;
        memo->alignAll(alignment);
        memo->setBorder(Has(zone, tfBorder));
        memo->setWordWrap(Has(zone, tfWordWrap));
    } else {
        static_cast<SingleLineField&>(field).setFrame(Has(zone, tfBorder));
    }
    record.Required = Has(zone, tfRequired) ? 1 : 0;
    // Any non-zero NoCheck passes the field without comparing, but checkField tests Required
    // first, so an empty required field still fails.
    record.NoCheck = Has(zone, tfAnyText) ? 255 : 0;

    // Without tfBackColor the window colour; with it, a literal colour code or an entry of the
    // background palette.
    QColor background = WindowColor();
    if (Has(zone, tfBackColor))
        background = Has(zone, tfLiteralBackColor) ? ColorOfCode(zone.BackColor) : BackgroundPaletteColor(zone.BackColor);
    if (Has(zone, tfAnswerFrom)) {
        record.SourceFrame = zone.SourceFrame;
        record.SourceZone = zone.SourceZone;
    }
    Dress(field, zone, Has(zone, tfFontName) ? Latin1(zone.FontName) : QString::fromLatin1(DefaultFontName), background);
    if (Has(zone, tfAnswer))
        record.Answer = Latin1(zone.AnswerText);
    // Text a linking field carried to this frame and ordinal in an earlier check; empty when none
    // was carried.
    if (Has(zone, tfShowCarried)) {
        const auto carried = carriedTexts_.find({host_.shownFrame(), ordinal});
        const QString text = carried == carriedTexts_.end() ? QString() : carried->second;
        if (memo)
            memo->setText(text);
        else
            static_cast<SingleLineField&>(field).setText(text);
    }

    FieldReactions& reactions = state.reactions;
    if (Has(zone, tfLink))
        reactions.keyPress = [this, &field](const QKeyEvent& key) { PlaceKeyPress(field, key); };
    field.setEnabled(!Has(zone, tfDisabled));
    // ClickFocus keeps Tab from landing on the field; when its entered reaction runs, the move to
    // the next control is queued so it happens after the current event is done.
    if (Has(zone, tfSkip)) {
        field.setFocusPolicy(Qt::ClickFocus);
        reactions.entered = [&field] {
            QMetaObject::invokeMethod(&field, [&field] { FocusNextControl(field); }, Qt::QueuedConnection);
        };
    }
    if (Has(zone, tfSubmitOnChange))
        reactions.changed = [this, &field] { OnModify(field); };
    if (Has(zone, tfSubmitOnClick)) {
        reactions.clicked = [this, &field] { OnSubmitClick(field); };
        clickSubmitFields_.push_back(&field);
    }
    if (zone.hasCursor())
        field.setCursor(host_.cursorOf(zone));
    field.show();
    takeFocusIfFirst(field, ordinal);
    if (zone.Kind == zkTextEnter || zone.Kind == zkKeyPress)
        reactions.keyDown = [this, &field](const QKeyEvent& key) { return FieldKeyDown(field, key); };
    reactions.takesEveryKey = zone.Kind == zkKeyPress;
    if (zone.Kind == zkTextTab) {
        reactions.tab = [this, &field] { return TabHook(field); };
        tabSubmitFields_.push_back(&field);
    }
}

// Unlike text fields, an address is always required, its background takes only palette entries,
// its font is always AddressFontName, and the first address field of the frame takes focus
// whatever its ordinal.
void SimulationEntryFields::createAddressField(const TZone& zone, int ordinal)
{
    TTXIPMask& field = take(addressFields_);
    TTextAnswerStruct& record = takeRecord(field.answerRecord);
    record.ZoneOrdinal = ordinal;
    record.TargetFrame = zone.TargetFrame;
    record.Required = 1;
    record.NoCheck = Has(zone, tfAnyText) ? 255 : 0;
    placeField(field, zone);
    const QColor background = Has(zone, tfBackColor) ? BackgroundPaletteColor(zone.BackColor) : WindowColor();
    if (Has(zone, tfAnswerFrom)) {
        record.SourceFrame = zone.SourceFrame;
        record.SourceZone = zone.SourceZone;
    }
    Dress(field, zone, QString::fromLatin1(AddressFontName), background);
    if (Has(zone, tfAnswer))
        record.Answer = Latin1(zone.AnswerText);
    if (zone.hasCursor())
        field.setCursor(host_.cursorOf(zone));
    field.show();
    field.clear();
    if (!addressFocused_) {
        field.setFocus(Qt::OtherFocusReason);
        addressFocused_ = true;
    }
}

// Each field follows the one made before it: fields A, B, C give Tab from A to B and from B to C.
void SimulationEntryFields::finishFrame()
{
    for (std::size_t i = 1; i < frameFields_.size(); ++i)
        QWidget::setTabOrder(frameFields_[i - 1], frameFields_[i]);
}

const TTextAnswerStruct* SimulationEntryFields::recordOf(const QWidget& field) const
{
    const int index = StateOf(field).answerRecord;
    // An index at or past nextRecord_ is a record not handed out this frame and gives nothing;
    // right after beginFrame that is every index.
    if (index < 0 || static_cast<std::size_t>(index) >= nextRecord_)
        return nullptr;
    return &answerRecords_[static_cast<std::size_t>(index)];
}

const TZone* SimulationEntryFields::zoneOf(const QWidget& field) const
{
    const TTextAnswerStruct* record = recordOf(field);
    return record ? host_.zoneAt(host_.shownFrame(), record->ZoneOrdinal) : nullptr;
}

QString SimulationEntryFields::fieldText(const QWidget& field) const
{
    return StateOf(field).answerText();
}

// Follows LinkFrame and LinkZone until a zone has no tfLink, its target is missing, or the target
// is already in the chain; a loop A to B to A gives A, B.
std::vector<const TZone*> SimulationEntryFields::linkChain(const TZone& start) const
{
    std::vector<const TZone*> chain{&start};
    std::set<const TZone*> visited{&start};
    for (const TZone* zone = &start; Has(*zone, tfLink);) {
        const TZone* next = host_.zoneAt(zone->LinkFrame, zone->LinkZone);
        if (!next || !visited.insert(next).second)
            break;
        chain.push_back(next);
        zone = next;
    }
    return chain;
}

// Stores the text under the target of every link in the chain: for A linking to B and B to C,
// where C has no link, it is stored for B and C.
void SimulationEntryFields::carryLinkedText(const TZone& zone, const QString& text)
{
    const std::vector<const TZone*> chain = linkChain(zone);
    for (const TZone* link : chain) {
        if (Has(*link, tfLink))
            carriedTexts_[{link->LinkFrame, link->LinkZone}] = text;
    }
}

std::optional<bool> SimulationEntryFields::checkField(const QWidget& field, bool isAddress)
{
    const TTextAnswerStruct* record = recordOf(field);
    if (!record)
        return std::nullopt;
    const QString text = fieldText(field);
    // Logged before any verdict, so wrong tries are logged too; a later field with tfAnswerFrom
    // reads its source from this log.
    answerLog_.push_back({text, host_.shownFrame(), record->ZoneOrdinal});

    const TZone* zone = host_.zoneAt(host_.shownFrame(), record->ZoneOrdinal);
    bool caseSensitive = false;
    // Address fields carry no linked text and always compare with caseSensitive false.
    if (!isAddress && zone) {
        if (Has(*zone, tfLink))
            carryLinkedText(*zone, text);
        caseSensitive = Has(*zone, tfCaseSensitive);
    }
    const bool empty = isAddress ? IsEmptyAddress(text) : text.isEmpty();
    if (record->Required && empty)
        return false;
    if (record->NoCheck != 0)
        return std::nullopt;
    if (record->SourceFrame == -1) {
        // A match settles nothing; checking goes on to the next field.
        if (CompareAnswer(text, record->Answer, caseSensitive) == 0)
            return std::nullopt;
        if (!isAddress && zone && Has(*zone, tfAlternatives)) {
            for (const std::string& alternative : zone->Alternatives) {
                // An accepted alternative settles the whole check.
                if (CompareAnswer(text, Latin1(alternative), caseSensitive) == 0)
                    return true;
            }
        }
        return false;
    }
    // The answer is the text the source field held when it was last checked: the tries before
    // it, and every text a field submitted on each change held on the way, are no answer.
    const auto source = std::find_if(answerLog_.rbegin(), answerLog_.rend(), [&](const TUserDefinedAnswer& logged) {
        return logged.Frame == record->SourceFrame && logged.ZoneOrdinal == record->SourceZone;
    });
    // A source never logged leaves the field unjudged, so any text passes.
    if (source != answerLog_.rend() && CompareAnswer(text, source->Text, caseSensitive) != 0)
        return false;
    return std::nullopt;
}

// Checks address, then memo, then single-line fields, each pool in the order made, and stops at
// the first field that settles the result; if none settles, the answers count as right.
bool SimulationEntryFields::CheckAnswers(QWidget* control, bool report)
{
    const auto check = [&](auto& pool, bool isAddress) -> std::optional<bool> {
        for (std::size_t i = 0; i < pool.next && i < pool.fields.size(); ++i) {
            QWidget& field = *pool.fields[i];
            // Fields in use are shown when made, so the first hidden one ends this frame's fields.
            if (field.isHidden())
                break;
            if (const std::optional<bool> settled = checkField(field, isAddress))
                return settled;
        }
        return std::nullopt;
    };
    std::optional<bool> result = check(addressFields_, true);
    if (!result)
        result = check(memoFields_, false);
    if (!result)
        result = check(singleLineFields_, false);
    if (result.value_or(true))
        return true;
    if (report)
        host_.incorrectVerdict(control);
    return false;
}

void SimulationEntryFields::DetachFieldKeys(QWidget* field)
{
    if (!field || host_.inTestMode())
        return;
    if (auto* state = dynamic_cast<EntryFieldState*>(field))
        state->reactions.keyDown = nullptr;
}

void SimulationEntryFields::wrongAnswer(QWidget& field)
{
    StateOf(field).clearText();
    host_.incorrectVerdict(&field);
}

namespace {

// The key code of the X keyboard extension, which the X11 and Wayland platforms give as the
// event's scan code; 0 on other platforms, whose scan codes mean other things.
unsigned XkbKeycode(const QKeyEvent& key)
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ? key.nativeScanCode() : 0;
}

}  // namespace

bool SimulationEntryFields::FieldKeyDown(QWidget& field, const QKeyEvent& key)
{
    // A lone modifier key is let through, so Ctrl, Alt or Shift can be held before the judged key.
    if (IsModifierKey(key.key()))
        return false;
    const TZone* zone = zoneOf(field);
    if (!zone)
        return false;
    if (zone->Kind == zkKeyPress) {
        const QChar typed = KeyCharacter(key.key(), key.modifiers(), XkbKeycode(key));
        // The answer must be one character and is compared upper-cased: an AnswerText of s expects
        // S, one of ab fails every key.
        const QString expected = Latin1(zone->AnswerText).toUpper();
        if (expected.size() != 1 || typed != expected[0]) {
            wrongAnswer(field);
            return true;
        }
        const Qt::KeyboardModifiers held = key.modifiers();
        if ((zone->RequireCtrl && !(held & Qt::ControlModifier)) || (zone->RequireAlt && !(held & Qt::AltModifier)) ||
            (zone->RequireShift && !(held & Qt::ShiftModifier))) {
            wrongAnswer(field);
            return true;
        }
        // Before advancing to another frame the field's key handler and the picture's handlers are
        // detached; a zone targeting the shown frame only gets the correct verdict.
        if (zone->TargetFrame != host_.shownFrame()) {
            DetachFieldKeys(&field);
            host_.DetachPictureHandlers();
            host_.advance(*zone);
        } else {
            host_.correctVerdict(&field);
        }
        return true;
    }
    if (!IsEnter(key.key()))
        return false;
    if (zone->TargetFrame == host_.shownFrame()) {
        host_.correctVerdict(&field);
    } else if (CheckAnswers(&field, true)) {
        // The next frame gives the field its new reactions.
        host_.advance(*zone);
    }
    return true;
}

bool SimulationEntryFields::TabHook(QWidget& field)
{
    const TZone* zone = zoneOf(field);
    if (!zone)
        return false;
    if (zone->TargetFrame == host_.shownFrame())
        host_.correctVerdict(&field);
    else if (CheckAnswers(&field, true))
        host_.advance(*zone);
    return true;
}

// Works out the text the field will hold once the key reaches it and writes it into each shown
// field of the shown frame that a link in the chain targets.
void SimulationEntryFields::PlaceKeyPress(QWidget& field, const QKeyEvent& key)
{
    const TZone* zone = zoneOf(field);
    const bool backspace = key.key() == Qt::Key_Backspace;
    if (!zone || (!backspace && (key.text().isEmpty() || IsTab(key.key()) || IsEnter(key.key()))))
        return;
    QString text = fieldText(field);
    // Backspace in an empty field takes nothing away, here or in a linked field.
    if (backspace && text.isEmpty())
        return;
    // For a field holding ab, Backspace gives a and a typed c gives abc.
    if (backspace)
        text.chop(1);
    else
        text += key.text();
    for (const TZone* link : linkChain(*zone)) {
        // Links into other frames are skipped here; carryLinkedText stores text for them when the
        // field is checked.
        if (!Has(*link, tfLink) || link->LinkFrame != host_.shownFrame())
            continue;
        const auto mirror = [&](auto& pool) {
            for (std::size_t i = 0; i < pool.next && i < pool.fields.size(); ++i) {
                auto& target = *pool.fields[i];
                const TTextAnswerStruct* record = recordOf(target);
                // The typed field takes the key itself; a link back to it must not type it twice.
                if (&target != &field && !target.isHidden() && record && record->ZoneOrdinal == link->LinkZone)
                    target.setText(text);
            }
        };
        mirror(memoFields_);
        mirror(singleLineFields_);
    }
}

void SimulationEntryFields::OnModify(QWidget& field)
{
    const TZone* zone = zoneOf(field);
    if (!zone || !Has(*zone, tfSubmitOnChange))
        return;
    const auto* memo = dynamic_cast<const TEditWW*>(&field);
    const auto* line = dynamic_cast<const QLineEdit*>(&field);
    // QLineEdit::setText clears the modified flag, so only edits made after the last setText
    // count.
    const bool modified = memo ? memo->isModified() : line && line->isModified();
    if (modified && CheckAnswers(&field, false))
        host_.advance(*zone);
}

void SimulationEntryFields::OnSubmitClick(QWidget& field)
{
    if (host_.dragging())
        return;
    const TZone* zone = zoneOf(field);
    // Only fields listed for the frame being shown submit on click.
    if (!zone || std::find(clickSubmitFields_.begin(), clickSubmitFields_.end(), &field) == clickSubmitFields_.end())
        return;
    if (CheckAnswers(&field, true))
        host_.advance(*zone);
}

}  // namespace corvala
