#pragma once

#include "entry_field_widgets.h"

#include "simulation/zone.h"

#include <QCursor>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace corvala {

// What the entry fields need of the player that lays them over its picture.
class EntryFieldHost {
public:
    virtual int shownFrame() const = 0;
    // The zone with the ordinal (from 1) in the frame (from 1); nothing when there is none.
    virtual const TZone* zoneAt(int frame, int ordinal) const = 0;
    virtual bool dragging() const = 0;
    virtual QCursor cursorOf(const TZone& zone) const = 0;
    // The verdicts, with the field that gave them.
    virtual void incorrectVerdict(QWidget* field) = 0;
    virtual void correctVerdict(QWidget* field) = 0;
    // Goes on to the zone's target frame.
    virtual void advance(const TZone& zone) = 0;
    virtual void DetachPictureHandlers() = 0;
    virtual bool inTestMode() const = 0;

protected:
    ~EntryFieldHost() = default;
};

// The answer expected of one entry field of the frame on screen.
struct TTextAnswerStruct {
    QString Answer;
    std::uint8_t NoCheck = 0;
    std::int32_t TargetFrame = 0;
    std::int32_t ZoneOrdinal = 0;
    std::int32_t SourceFrame = -1;
    std::int32_t SourceZone = -1;
    std::uint8_t Required = 0;
};

// A text the student entered, as it stood when the frame's answers were checked.
struct TUserDefinedAnswer {
    QString Text;
    std::int32_t Frame = 0;
    std::int32_t ZoneOrdinal = 0;
};

// The entry fields a simulation lays over its picture where the recorded program had a text
// box, and the judging of what is typed into them. Fields are pooled and serve a zone only from
// one frame change to the next.
class SimulationEntryFields {
public:
    SimulationEntryFields(QWidget& parent, EntryFieldHost& host);
    ~SimulationEntryFields();
    SimulationEntryFields(const SimulationEntryFields&) = delete;
    SimulationEntryFields& operator=(const SimulationEntryFields&) = delete;

    // A new simulation: the memo fields, the logged answers and the carried texts go.
    void forgetSimulation();
    void hideAll();
    // Every field back to its plain state, hidden; the frame's lists and counters emptied.
    void beginFrame();
    // A field for the entry zone (kinds 1, 2, 8, 13 and 14) with the ordinal in the shown frame.
    void create(const TZone& zone, int ordinal);
    // Chains the fields of the frame in the order they were made.
    void finishFrame();

    // True when every field of the shown frame holds an acceptable answer (also when there is
    // none). A wrong answer raises the incorrect verdict with `control` when `report` is set.
    bool CheckAnswers(QWidget* control, bool report);
    // Outside test mode, the field stops reacting to keys until the next frame.
    void DetachFieldKeys(QWidget* field);

    const std::vector<TUserDefinedAnswer>& AnswerLog() const { return answerLog_; }
    // The fields of the shown frame, in the order they were made.
    const std::vector<QWidget*>& frameFields() const { return frameFields_; }

private:
    template <class Field>
    struct Pool {
        std::vector<std::unique_ptr<Field>> fields;
        std::size_t next = 0;
    };

    template <class Field>
    Field& take(Pool<Field>& pool);
    TTextAnswerStruct& takeRecord(int& index);
    void createTextField(const TZone& zone, int ordinal);
    void createAddressField(const TZone& zone, int ordinal);
    template <class Field>
    void resetTextFields(Pool<Field>& pool);
    void placeField(QWidget& field, const TZone& zone);
    void takeFocusIfFirst(QWidget& field, int ordinal);

    const TZone* zoneOf(const QWidget& field) const;
    const TTextAnswerStruct* recordOf(const QWidget& field) const;
    QString fieldText(const QWidget& field) const;
    // Checks one field; nothing when the check is to go on with the next field, otherwise the
    // final result.
    std::optional<bool> checkField(const QWidget& field, bool isAddress);
    void carryLinkedText(const TZone& zone, const QString& text);
    // The chain of links that starts at the zone, each zone once.
    std::vector<const TZone*> linkChain(const TZone& start) const;

    bool FieldKeyDown(QWidget& field, const QKeyEvent& key);
    bool TabHook(QWidget& field);
    void PlaceKeyPress(QWidget& field, const QKeyEvent& key);
    void OnModify(QWidget& field);
    void OnSubmitClick(QWidget& field);
    void wrongAnswer(QWidget& field);

    QWidget& parent_;
    EntryFieldHost& host_;
    Pool<TEditWW> memoFields_;
    Pool<SingleLineField> singleLineFields_;
    Pool<TTXIPMask> addressFields_;
    std::vector<TTextAnswerStruct> answerRecords_;
    std::size_t nextRecord_ = 0;
    std::vector<TUserDefinedAnswer> answerLog_;
    // Texts typed into linking fields, by the frame and ordinal of the zone they were carried to.
    std::map<std::pair<int, int>, QString> carriedTexts_;
    std::vector<QWidget*> frameFields_;
    std::vector<QWidget*> tabSubmitFields_;
    std::vector<QWidget*> clickSubmitFields_;
    bool focusPending_ = false;
    bool addressFocused_ = false;
};

}  // namespace corvala
