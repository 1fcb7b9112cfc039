/*
 * Reads a JSON course description into a CourseDescription and checks every field against the
 * widths and code page of the tables the course is written into. ReadCourseDescriptionFile loads
 * the bytes and passes on the file's folder as the base for relative names. ReadCourseDescription
 * parses the bytes and hands the root object to DescriptionReader, which walks the course,
 * glossary, links, pages, buttons, clips, test questions and companion through EntryReader objects
 * that share one error string, so the first fault wins. DescriptionReader also keeps lower-cased
 * name maps for movies, simulations and embedded graphics, so a name used twice must stand for the
 * same content each time. Each result carries either the course or an error message.
 */
#include "course_description.h"

#include "course/clip_kind.h"
#include "course/index_schema.h"
#include "platform/paths.h"
#include "store/table_schemas.h"
#include "testing/t_testing.h"
#include "xbase/code_page.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>

namespace corvala::course {

namespace fs = std::filesystem;

// A clip is a simulation when ClipKindOf maps its type to Simulation; readClip and movies() use
// this to split clips built from a simulation description from clips that are movies.
bool IsSimulationClip(int clipType)
{
    return ClipKindOf(clipType) == ClipKind::Simulation;
}

// Only clip types of kind FramedMovie give Framed; every other type, simulation types included,
// gives Motion, so callers apply this only to movie clips.
MovieLayout MovieLayoutOf(int clipType)
{
    return ClipKindOf(clipType) == ClipKind::FramedMovie ? MovieLayout::Framed : MovieLayout::Motion;
}

// Lists the distinct movies in order: the introduction, then non-simulation clips in page, button
// and clip order, then the test's coaching movies. Files are compared lower-cased, so "Intro" and
// "intro" count once and the first occurrence's entry is the one kept.
std::vector<MovieContent> CourseDescription::movies() const
{
    // A file that stands in several places is one movie (the reader saw to it that they agree).
    std::vector<MovieContent> all{introduction};
    // Seeding the set with the introduction keeps a clip that names the same file from adding it a
    // second time.
    std::set<std::string> files{paths::lowerCase(introduction.file)};
    for (const PageDescription& page : pages)
        for (const ButtonDescription& button : page.buttons)
            for (const ClipDescription& clip : button.clips)
                if (!IsSimulationClip(clip.type) && files.insert(paths::lowerCase(clip.file)).second)
                    all.push_back({clip.file, clip.title, MovieLayoutOf(clip.type), clip.seconds});
    // The test is optional; without one, no coaching movies are added.
    if (test)
        for (const MovieContent& coaching : test->coachingMovies())
            if (files.insert(paths::lowerCase(coaching.file)).second)
                all.push_back(coaching);
    return all;
}

// Only simulation questions are counted, so "challenge" is a question's rank among them, not its
// place in the list. A simulation question without coaching seconds still uses up its number: for
// simulation questions A (30 s), B (none) and C (45 s) the movies are "d1" and "d3", both framed
// and titled "Coaching: " plus the question's title.
std::vector<MovieContent> TestDescription::coachingMovies() const
{
    std::vector<MovieContent> movies;
    int challenge = 0;
    for (const TestQuestionDescription& question : questions) {
        if (question.simulation.empty())
            continue;
        ++challenge;
        if (question.coachingSeconds > 0)
            movies.push_back({"d" + std::to_string(challenge), "Coaching: " + question.title, MovieLayout::Framed,
                              question.coachingSeconds});
    }
    return movies;
}

// A simulation question's description "sims/q4.json" gives "q4.dqf"; otherwise the exhibit's file
// name is used as it stands, and an empty exhibit gives an empty name.
std::string TestQuestionDescription::graphicName() const
{
    if (!simulation.empty())
        return simulation.stem().string() + ".dqf";
    return exhibit.filename().string();
}

namespace {

// Upper bound, in seconds, for introduction, clip and coaching movie lengths; the messages that
// say "1 to 600" rely on this value.
constexpr int MaxMovieSeconds = 600;

// Looks the field up by exact name; a name missing from the schema gives 0, which checkFits treats
// as no width limit.
int widthOf(const TableSchema& schema, std::string_view field)
{
    for (const xbase::Field4Info& info : schema.fields)
        if (info.name == field)
            return info.length;
    return 0;
}

// A character field of one of the tables the course goes into: the table's width in its code page.
struct TextField {
    // The schema comes from a function that is called on each width() request, which lets the
    // field constants below be constexpr.
    const TableSchema& (*schema)();
    const char* name;
    int width() const { return widthOf(schema(), name); }
};

// Each constant ties a description field to the table column whose width bounds it.
constexpr TextField CourseIdField{CoursesSchema, "ID"};
constexpr TextField TestIdField{CoursesSchema, "TESTID"};
constexpr TextField GenFileField{CoursesSchema, "GENFILE"};
constexpr TextField TermField{GlossarySchema, "TERM"};
constexpr TextField IndexTitleField{IndexSchema, "TITLE"};
constexpr TextField TimeInField{IndexSchema, "TIMEIN"};
constexpr TextField TimeOutField{IndexSchema, "TIMEOUT"};
constexpr TextField WordsInField{IndexSchema, "WORDSIN"};
constexpr TextField WordsOutField{IndexSchema, "WORDSOUT"};
constexpr TextField FileNameField{IndexSchema, "FILENAME"};
constexpr TextField ReelField{IndexSchema, "REEL"};

// Limits of the question table's numeric and answer fields.
constexpr int MaxTestQuestions = 9999;  // NUM, N 4
constexpr int MaxAnswers = 99;          // NUMANSWER, N 2
constexpr int AnswerWidth = 5;          // ANSWER, C 5
// The right choices of a multiple-choice question are a decimal bit mask in ANSWER; five digits
// hold the bits of choices 1 to 16.
constexpr int MaxMaskedChoice = 16;

// Names a JSON value's type in the words the error messages use; an undefined value falls to
// "nothing".
QString jsonTypeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("true or false");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("a list");
    case QJsonValue::Object: return QStringLiteral("an object");
    default: return QStringLiteral("nothing");
    }
}

// Reads the fields of one JSON object of the description. The first fault is kept, with the
// entry's place and the field's name; later reads then give empty values and add nothing.
class EntryReader {
public:
    // error refers to the string owned by DescriptionReader. Every reader made from this one
    // through element or child writes into that same string, so no reader may outlive the string.
    EntryReader(const QJsonObject& object, std::string place, std::string& error)
        : object_(object), place_(std::move(place)), error_(error)
    {
    }

    // The place of a field of this entry, as messages name it: "pages[1].title".
    std::string where(std::string_view field) const
    {
        // The root reader has an empty place, so its fields are named bare, as "title" and not
        // ".title".
        return place_.empty() ? std::string(field) : place_ + "." + std::string(field);
    }
    bool failed() const { return !error_.empty(); }
    // Only the first fault is recorded, so the message points at the earliest problem in reading
    // order.
    void fail(std::string_view field, const std::string& message)
    {
        if (error_.empty())
            error_ = where(field) + ": " + message;
    }

    // Refuses every field whose name is not among the known ones, so that a misspelt field is
    // not silently left out.
    void onlyFields(std::initializer_list<const char*> known)
    {
        // Each reading method calls this before it reads any field, so an unknown field is the
        // fault reported even when a known field is wrong as well.
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const std::string name = it.key().toStdString();
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return name == k; }))
                fail(name, "no such field here");
        }
    }

    bool has(const char* field) const { return object_.contains(QLatin1String(field)); }
    QJsonValue value(const char* field) const { return object_.value(QLatin1String(field)); }

    // A missing optional field gives an empty text without a fault. A field that is present must
    // be a string, and a required one must not be empty; an optional field given as "" is
    // accepted.
    std::string text(const char* field, bool required = true)
    {
        const QJsonValue value = object_.value(QLatin1String(field));
        if (value.isUndefined()) {
            if (required)
                fail(field, "missing");
            return {};
        }
        if (!value.isString()) {
            fail(field, "must be a text, not " + jsonTypeName(value).toStdString());
            return {};
        }
        std::string text = value.toString().toStdString();
        if (required && text.empty())
            fail(field, "must not be empty");
        return text;
    }

    // Text for a character field: it must fit the field's width in the table's code page.
    std::string fieldText(const char* field, const TextField& target, bool required = true)
    {
        // checkFits is skipped after any fault, even one from another entry, because the error
        // string is shared.
        std::string value = text(field, required);
        if (!failed())
            checkFits(field, value, target.width());
        return value;
    }

    // Text for a memo: any length, in the table's code page.
    std::string memoText(const char* field, bool required = true)
    {
        // Width 0 makes checkFits test only that every character has a code in the code page.
        std::string value = text(field, required);
        if (!failed())
            checkFits(field, value, 0);
        return value;
    }

    // Accepts only JSON numbers without a fraction that lie within [low, high]: 3.0 gives 3, while
    // 3.5 and "3" fail. An absent optional field or any fault gives 0.
    int integer(const char* field, bool required, int low, int high, const char* meaning)
    {
        const QJsonValue value = object_.value(QLatin1String(field));
        if (value.isUndefined()) {
            if (required)
                fail(field, "missing");
            return 0;
        }
        const double number = value.toDouble();
        if (!value.isDouble() || number != std::floor(number)) {
            fail(field, "must be a whole number, not " +
                            (value.isDouble() ? QString::number(number) : jsonTypeName(value)).toStdString());
            return 0;
        }
        // The range is checked on the double before the cast, so a huge number fails here instead
        // of being cast to int.
        if (number < low || number > high) {
            fail(field, QString::number(number).toStdString() + " " + meaning);
            return 0;
        }
        return static_cast<int>(number);
    }

    // A file or folder name as the course's tables and folders hold it: one name, no path.
    std::string fileName(const char* field, const TextField* target)
    {
        // Without a target column the name goes through memoText, which bounds it only by the code
        // page and not by a width.
        const std::string name = target ? fieldText(field, *target) : memoText(field);
        // Returning here also keeps front() and back() below from meeting an empty name, because
        // an empty required text has already failed.
        if (failed())
            return name;
        // The checks are tried in order, and only the first that matches is reported.
        if (name == "." || name == "..")
            fail(field, "\"" + name + "\" names no file");
        else if (name.find_first_of("/\\:*?\"<>|") != std::string::npos)
            fail(field, "\"" + name + "\" is a file name, without folders and without any of / \\ : * ? \" < > |");
        else if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            fail(field, "control characters are not allowed in a file name");
        else if (name.front() == ' ' || name.back() == ' ')
            fail(field, "\"" + name + "\" begins or ends with a blank");
        return name;
    }

    // As with text, a missing optional list gives an empty array; a required list must also hold
    // at least one entry.
    QJsonArray list(const char* field, bool required)
    {
        const QJsonValue value = object_.value(QLatin1String(field));
        if (value.isUndefined()) {
            if (required)
                fail(field, "missing");
            return {};
        }
        if (!value.isArray()) {
            fail(field, "must be a list, not " + jsonTypeName(value).toStdString());
            return {};
        }
        if (required && value.toArray().isEmpty())
            fail(field, "must hold at least one entry");
        return value.toArray();
    }

    // The object at list[i], with the place its own fields are named by.
    std::optional<EntryReader> element(const char* field, const QJsonArray& list, qsizetype i)
    {
        // For example, element("buttons", list, 2) on the reader for "pages[0]" names the place
        // "pages[0].buttons[2]".
        const std::string place = where(field) + "[" + std::to_string(i) + "]";
        if (!list[i].isObject()) {
            // error_ is written directly because the message names the element's own place, not a
            // field of this entry.
            if (error_.empty())
                error_ = place + ": must be an object, not " + jsonTypeName(list[i]).toStdString();
            return std::nullopt;
        }
        // The new reader shares error_, so a fault it finds stops the parent's loops, which test
        // failed().
        return EntryReader(list[i].toObject(), place, error_);
    }

    // The child object is always required here; callers test has() first when the object is
    // optional.
    std::optional<EntryReader> child(const char* field)
    {
        const QJsonValue value = object_.value(QLatin1String(field));
        if (value.isUndefined()) {
            fail(field, "missing");
            return std::nullopt;
        }
        if (!value.isObject()) {
            fail(field, "must be an object, not " + jsonTypeName(value).toStdString());
            return std::nullopt;
        }
        return EntryReader(value.toObject(), where(field), error_);
    }

private:
    // Encodes the text into Windows-1252 and compares the encoded byte count with the width, so
    // the limit is counted in table bytes; refused receives the first character that has no code
    // there.
    void checkFits(const char* field, const std::string& value, int width)
    {
        char32_t refused = 0;
        const auto stored = xbase::CodePage::windowsAnsi().encode(value, &refused);
        if (!stored)
            fail(field, "the character " + xbase::DescribeCharacter(refused) +
                            " has no place in the tables' code page (Windows-1252)");
        else if (width > 0 && static_cast<int>(stored->size()) > width)
            fail(field, std::to_string(stored->size()) + " characters, the field holds " + std::to_string(width));
    }

    QJsonObject object_;
    std::string place_;
    std::string& error_;
};

// One reader per description: it holds the base folder for relative names, the shared first error,
// and the name maps that tie reused names together across the whole course.
class DescriptionReader {
public:
    explicit DescriptionReader(fs::path baseFolder) : baseFolder_(std::move(baseFolder)) {}

    // Fields are read in a fixed order, and the message reports the first fault that order meets.
    // Pages, test and companion are read only while no fault is recorded, so an earlier fault cuts
    // the walk short.
    CourseDescriptionResult read(const QJsonObject& root)
    {
        CourseDescription course;
        EntryReader entry(root, {}, error_);
        entry.onlyFields(
            {"id", "title", "testId", "testTitle", "folder", "introduction", "medium", "glossary", "links", "pages",
             "test", "companion"});
        course.id = courseId(entry);
        course.title = entry.memoText("title");
        course.testId = entry.fieldText("testId", TestIdField);
        // Without testTitle the test takes the course title.
        course.testTitle = entry.has("testTitle") ? entry.memoText("testTitle") : course.title;
        course.folder = entry.fileName("folder", nullptr);
        course.mediumMissing = mediumMissing(entry);
        // introduction is required; child records "missing" when it is absent.
        if (auto introduction = entry.child("introduction")) {
            introduction->onlyFields({"file", "seconds"});
            course.introduction = {introduction->fileName("file", &GenFileField), course.title, MovieLayout::Framed,
                                   seconds(*introduction)};
            // Only an introduction read without a fault enters movies_, so later clips are
            // compared against checked values.
            if (!entry.failed())
                claimMovie(course.introduction, introduction->where("file"));
        }
        readGlossary(entry, course.glossary);
        readLinks(entry, course.links);
        const QJsonArray pages = entry.list("pages", true);
        for (qsizetype i = 0; i < pages.size() && !entry.failed(); ++i)
            if (auto page = entry.element("pages", pages, i))
                course.pages.push_back(readPage(*page));
        // test and companion are optional objects and are read only when present.
        if (entry.has("test") && !entry.failed())
            if (auto test = entry.child("test"))
                course.test = readTest(*test);
        if (entry.has("companion") && !entry.failed())
            if (auto companion = entry.child("companion"))
                course.companion = readCompanion(*companion);
        // Any fault gives no course at all, even when most of it was already filled.
        if (!error_.empty())
            return {std::nullopt, error_};
        return {std::move(course), {}};
    }

private:
    // Course IDs are decimal digit strings without a leading zero, such as "42"; "042" and "4a"
    // fail. An empty id has already failed in fieldText, so front() is reached only when id holds
    // at least one character.
    static std::string courseId(EntryReader& entry)
    {
        const std::string id = entry.fieldText("id", CourseIdField);
        if (!entry.failed() && (id.find_first_not_of("0123456789") != std::string::npos || id.front() == '0'))
            entry.fail("id", "\"" + id + "\" is no course ID; course IDs are numbers from 1, written as text");
        return id;
    }

    // An absent medium counts as "present"; only "missing" sets the flag.
    static bool mediumMissing(EntryReader& entry)
    {
        const std::string medium = entry.has("medium") ? entry.text("medium") : "present";
        if (!entry.failed() && medium != "present" && medium != "missing")
            entry.fail("medium", "\"" + medium + "\" is neither \"present\" nor \"missing\"");
        return medium == "missing";
    }

    static int seconds(EntryReader& entry)
    {
        return entry.integer("seconds", true, 1, MaxMovieSeconds, "is no length of a movie (1 to 600 seconds)");
    }

    // name and path are required and windowClass is optional; the braced list reads them left to
    // right, so a fault in name is the one reported.
    static CompanionDescription readCompanion(EntryReader& entry)
    {
        entry.onlyFields({"name", "windowClass", "path"});
        return {entry.memoText("name"), entry.memoText("windowClass", false), entry.memoText("path")};
    }

    // Terms are compared exactly, so "Cache" and "cache" are both accepted. An entry with a
    // duplicate term is still pushed, but the fault recorded means no course is returned.
    void readGlossary(EntryReader& entry, std::vector<GlossaryEntry>& glossary)
    {
        const QJsonArray terms = entry.list("glossary", false);
        std::set<std::string> seen;
        for (qsizetype i = 0; i < terms.size() && !entry.failed(); ++i) {
            auto term = entry.element("glossary", terms, i);
            if (!term)
                break;
            term->onlyFields({"term", "definition"});
            GlossaryEntry added{term->fieldText("term", TermField), term->memoText("definition")};
            if (!term->failed() && !seen.insert(added.term).second)
                term->fail("term", "\"" + added.term + "\" is in the glossary already");
            glossary.push_back(std::move(added));
        }
    }

    // The links go into the course's product file, one line each: no line breaks, at most 15.
    static void readLinks(EntryReader& entry, std::vector<LinkDescription>& links)
    {
        // The count is checked before any entry is read, so a list that is too long reports its
        // size and not a fault inside it.
        const QJsonArray list = entry.list("links", false);
        if (static_cast<std::size_t>(list.size()) > MaxCourseLinks)
            entry.fail("links", std::to_string(list.size()) + " links; a course lists at most " +
                                    std::to_string(MaxCourseLinks));
        for (qsizetype i = 0; i < list.size() && !entry.failed(); ++i) {
            auto link = entry.element("links", list, i);
            if (!link)
                break;
            link->onlyFields({"picture", "label", "link"});
            LinkDescription added{link->fileName("picture", nullptr), link->text("label", false), link->text("link")};
            // The label is checked before the link, so a line break in the label is the one
            // reported.
            for (const auto& [field, value] : {std::pair{"label", &added.label}, std::pair{"link", &added.link}})
                if (!link->failed() && value->find_first_of("\r\n") != std::string::npos)
                    link->fail(field, "a line break has no place in a line of the product file");
            links.push_back(std::move(added));
        }
    }

    PageDescription readPage(EntryReader& entry)
    {
        entry.onlyFields({"title", "buttons"});
        // Page, button and clip titles all go into the index table's TITLE column and share its
        // width.
        PageDescription page{entry.fieldText("title", IndexTitleField), {}};
        const QJsonArray buttons = entry.list("buttons", true);
        for (qsizetype i = 0; i < buttons.size() && !entry.failed(); ++i)
            if (auto button = entry.element("buttons", buttons, i))
                page.buttons.push_back(readButton(*button));
        return page;
    }

    ButtonDescription readButton(EntryReader& entry)
    {
        entry.onlyFields({"title", "clips"});
        ButtonDescription button{entry.fieldText("title", IndexTitleField), {}};
        const QJsonArray clips = entry.list("clips", true);
        for (qsizetype i = 0; i < clips.size() && !entry.failed(); ++i)
            if (auto clip = entry.element("clips", clips, i))
                button.clips.push_back(readClip(*clip));
        return button;
    }

    ClipDescription readClip(EntryReader& entry)
    {
        entry.onlyFields({"title", "type", "file", "seconds", "simulation", "reel", "timeIn", "timeOut", "wordsIn",
                          "wordsOut"});
        ClipDescription clip;
        clip.title = entry.fieldText("title", IndexTitleField);
        clip.type = entry.integer("type", true, FirstClipType, LastClipType,
                                  "is no clip type this player plays (257\u2013263)");
        clip.file = entry.fileName("file", &FileNameField);
        // The limit comes from the column width: a width of 3 gives 10^3 − 1 = 999, so reel runs
        // from 0 to 999. An absent reel reads as 0.
        const int reelLimit = static_cast<int>(std::pow(10, ReelField.width())) - 1;
        clip.reel = entry.integer("reel", false, 0, reelLimit,
                                  ("does not fit the field (0 to " + std::to_string(reelLimit) + ")").c_str());
        clip.timeIn = entry.fieldText("timeIn", TimeInField, false);
        clip.timeOut = entry.fieldText("timeOut", TimeOutField, false);
        clip.wordsIn = entry.fieldText("wordsIn", WordsInField, false);
        clip.wordsOut = entry.fieldText("wordsOut", WordsOutField, false);
        // The branch below depends on type, which is 0 after a fault.
        if (entry.failed())
            return clip;
        // Simulation clips take no seconds, and their optional simulation path is resolved against
        // the base folder. A clip without one claims its file with an empty path, so it clashes
        // with a clip that has a path and names the same file.
        if (IsSimulationClip(clip.type)) {
            if (entry.has("seconds"))
                entry.fail("seconds", "a simulation clip plays as long as the student works; it has no length");
            if (entry.has("simulation")) {
                const std::string simulation = entry.text("simulation");
                if (!entry.failed())
                    clip.simulation = baseFolder_ / simulation;
            }
            if (!entry.failed())
                claimSimulation(clip, entry.where("file"));
        } else {
            if (entry.has("simulation"))
                entry.fail("simulation", "only simulation clips (261, 262) are built from a simulation description");
            // seconds is required for every movie clip.
            clip.seconds = seconds(entry);
            if (!entry.failed())
                claimMovie({clip.file, clip.title, MovieLayoutOf(clip.type), clip.seconds}, entry.where("file"));
        }
        return clip;
    }

    // Questions come first, then openBook, which is either the text "same", copying the questions,
    // or a list of its own that is read by the same rules.
    TestDescription readTest(EntryReader& entry)
    {
        entry.onlyFields({"questions", "openBook"});
        TestDescription test;
        test.questions = readQuestions(entry, "questions");
        // Coaching names such as "d1" share movies_ with clips, so a clip whose file is "D1" must
        // describe the same movie as the coaching movie.
        if (!entry.failed())
            for (const MovieContent& coaching : test.coachingMovies())
                claimMovie(coaching, entry.where("questions"));
        if (!entry.has("openBook") || entry.failed())
            return test;
        if (entry.value("openBook").isString()) {
            if (entry.text("openBook") != "same")
                entry.fail("openBook", "must be \"same\" or a list of questions");
            test.openBook = test.questions;
        } else {
            test.openBook = readQuestions(entry, "openBook");
        }
        return test;
    }

    std::vector<TestQuestionDescription> readQuestions(EntryReader& entry, const char* field)
    {
        std::vector<TestQuestionDescription> questions;
        const QJsonArray list = entry.list(field, true);
        // The count is checked before any question is read, with the limit taken from NUM's four
        // digits.
        if (list.size() > MaxTestQuestions)
            entry.fail(field, std::to_string(list.size()) + " questions, a test holds " +
                                  std::to_string(MaxTestQuestions));
        for (qsizetype i = 0; i < list.size() && !entry.failed(); ++i)
            if (auto question = entry.element(field, list, i))
                questions.push_back(readQuestion(*question, static_cast<int>(i) + 1));
        return questions;
    }

    TestQuestionDescription readQuestion(EntryReader& entry, int number)
    {
        entry.onlyFields({"type", "title", "question", "answers", "answer", "hint", "reference", "exhibit",
                          "simulation", "coaching"});
        TestQuestionDescription question;
        question.type = questionType(entry);
        question.title = entry.has("title") ? entry.memoText("title") : "Question " + std::to_string(number);
        question.question = entry.memoText("question");
        // Hints and references are optional and may be the text itself or the name of an .rtf
        // file.
        question.hint = textOrRtfFile(entry, "hint");
        question.reference = textOrRtfFile(entry, "reference");
        if (entry.failed())
            return question;
        const bool simulation = question.type == SimulationQuestion;
        const bool choices = question.type == SingleChoiceQuestion || question.type == MultipleChoiceQuestion;
        // Simulation questions need at least one answer text and choice questions at least two;
        // true/false questions take none.
        if (choices || simulation)
            question.answers = answerTexts(entry, simulation ? 1 : 2);
        else if (entry.has("answers"))
            entry.fail("answers", "a true/false question has no answers of its own; \"answer\" says which is right");
        if (entry.failed())
            return question;
        if (simulation) {
            if (entry.has("answer"))
                entry.fail("answer", "a simulation question is answered by working through it; it has no answer");
            if (entry.has("exhibit"))
                entry.fail("exhibit", "a simulation question shows its simulation; it has no exhibit");
            // The simulation description is required here, because text defaults to required.
            const std::string description = entry.text("simulation");
            if (!entry.failed())
                question.simulation = baseFolder_ / description;
            if (entry.has("coaching"))
                question.coachingSeconds = entry.integer("coaching", true, 1, MaxMovieSeconds,
                                                         "is no length of a coaching movie (1 to 600 seconds)");
        } else {
            if (entry.has("coaching"))
                entry.fail("coaching", "only simulation questions have a coaching movie");
            if (entry.has("simulation"))
                entry.fail("simulation", "only simulation questions are built from a simulation description");
            // The number of answer texts bounds the choices that rightAnswer accepts.
            question.answer = rightAnswer(entry, question.type, static_cast<int>(question.answers.size()));
            if (entry.has("exhibit") && !entry.failed()) {
                const std::string exhibit = entry.text("exhibit");
                if (!entry.failed())
                    question.exhibit = baseFolder_ / exhibit;
            }
        }
        // Only questions that embed a file claim a graphic name, under the field that named its
        // source.
        if (!entry.failed() && (!question.exhibit.empty() || !question.simulation.empty()))
            claimGraphic(entry, simulation ? "simulation" : "exhibit", question);
        return question;
    }

    static int questionType(EntryReader& entry)
    {
        static const std::map<std::string, int> types{{"trueFalse", TrueFalseQuestion},
                                                      {"single", SingleChoiceQuestion},
                                                      {"multiple", MultipleChoiceQuestion},
                                                      {"simulation", SimulationQuestion}};
        const std::string name = entry.text("type");
        if (entry.failed())
            return 0;
        const auto found = types.find(name);
        if (found == types.end()) {
            entry.fail("type", "\"" + name + "\" is none of \"trueFalse\", \"single\", \"multiple\", \"simulation\"");
            return 0;
        }
        return found->second;
    }

    static std::vector<std::string> answerTexts(EntryReader& entry, int least)
    {
        std::vector<std::string> texts;
        const QJsonArray list = entry.list("answers", true);
        if (entry.failed())
            return texts;
        // NUMANSWER's two digits allow at most 99 answers; the least is 1 or 2, depending on the
        // question type.
        if (list.size() < least || list.size() > MaxAnswers) {
            entry.fail("answers", std::to_string(list.size()) + " entries; NUMANSWER holds " + std::to_string(least) +
                                      " to " + std::to_string(MaxAnswers));
            return texts;
        }
        for (qsizetype i = 0; i < list.size() && !entry.failed(); ++i) {
            const std::string field = "answers[" + std::to_string(i) + "]";
            // The field is named with its index, so the message reads like
            // "questions[0].answers[1]: ...".
            if (!list[i].isString() || list[i].toString().isEmpty()) {
                entry.fail(field, "must be a text that is not empty");
                break;
            }
            const std::string text = list[i].toString().toStdString();
            // Answer texts are checked only against the code page; they have no width.
            if (!xbase::CodePage::windowsAnsi().encode(text))
                entry.fail(field, "has a character without a place in the tables' code page (Windows-1252)");
            texts.push_back(text);
        }
        return texts;
    }

    // ANSWER as the runner reads it: "TRUE" or "FALSE", the right choice's number, or the bit mask
    // of the right choices.
    static std::string rightAnswer(EntryReader& entry, int type, int choices)
    {
        const QJsonValue value = entry.value("answer");
        if (value.isUndefined()) {
            entry.fail("answer", "missing");
            return {};
        }
        // A true/false answer is a JSON boolean, stored as "TRUE" or "FALSE".
        if (type == TrueFalseQuestion) {
            if (!value.isBool())
                entry.fail("answer", "must be true or false, not " + jsonTypeName(value).toStdString());
            return value.toBool() ? "TRUE" : "FALSE";
        }
        // A single-choice answer is a number from 1 to the number of choices, stored as decimal
        // text: 3 gives "3".
        if (type == SingleChoiceQuestion) {
            const int right = entry.integer("answer", true, 1, choices,
                                            ("is no choice of this question (1 to " + std::to_string(choices) + ")").c_str());
            return entry.failed() ? std::string() : std::to_string(right);
        }
        if (!value.isArray() || value.toArray().isEmpty()) {
            entry.fail("answer", "must be a list of the right choices, not " +
                                     (value.isArray() ? std::string("an empty list") : jsonTypeName(value).toStdString()));
            return {};
        }
        // Each right choice n sets bit n−1: choices [1, 3, 4] give 1 + 4 + 8 = 13, stored as "13".
        // All sixteen give 65535, which still fits the five characters of ANSWER.
        std::uint32_t mask = 0;
        for (const QJsonValue& choice : value.toArray()) {
            const double number = choice.toDouble();
            if (!choice.isDouble() || number != std::floor(number) || number < 1 || number > choices) {
                entry.fail("answer", "lists " + (choice.isDouble() ? QString::number(number) : jsonTypeName(choice)).toStdString() +
                                         ", no choice of this question (1 to " + std::to_string(choices) + ")");
                return {};
            }
            // A question may have up to 99 choices, but only choices 1 to 16 can be marked right.
            if (number > MaxMaskedChoice) {
                entry.fail("answer", "choice " + QString::number(number).toStdString() +
                                         " cannot be marked right: ANSWER (" + std::to_string(AnswerWidth) +
                                         " characters) holds the bit mask of choices 1 to " +
                                         std::to_string(MaxMaskedChoice));
                return {};
            }
            // number is at most 16 here, so the shift is between 0 and 15.
            const std::uint32_t bit = 1u << (static_cast<int>(number) - 1);
            if (mask & bit) {
                entry.fail("answer", "lists choice " + QString::number(number).toStdString() + " twice");
                return {};
            }
            mask |= bit;
        }
        return std::to_string(mask);
    }

    // A hint or reference: the text itself (plain or RTF), or the name of an .rtf file beside the
    // description, read in the tables' code page.
    std::string textOrRtfFile(EntryReader& entry, const char* field)
    {
        // Any text that does not name an .rtf file is kept as the hint or reference itself.
        const std::string text = entry.memoText(field, false);
        if (entry.failed() || !namesRtfFile(text))
            return text;
        // The file is resolved against the description's folder, and its bytes are decoded from
        // Windows-1252 without any width check.
        const fs::path file = baseFolder_ / text;
        QFile in(QString::fromStdString(file.string()));
        if (!in.open(QIODevice::ReadOnly)) {
            entry.fail(field, "cannot read " + file.string() + ": " + in.errorString().toStdString());
            return {};
        }
        const QByteArray bytes = in.readAll();
        return xbase::CodePage::windowsAnsi().decode(std::string_view(bytes.constData(), bytes.size()));
    }

    // A text counts as an .rtf name when it is longer than ".rtf", ends with it in any case, and
    // holds no brace or line break; RTF content has braces, so it stays text.
    static bool namesRtfFile(const std::string& text)
    {
        constexpr std::string_view extension = ".rtf";
        return text.size() > extension.size() && text.find_first_of("{}\r\n") == std::string::npos &&
               paths::lowerCase(text.substr(text.size() - extension.size())) == extension;
    }

    // Embedded files are written under their GRAPHIC names into the test's folder: one name
    // stands for one file.
    void claimGraphic(EntryReader& entry, const char* field, const TestQuestionDescription& question)
    {
        // The source is the simulation description for simulation questions and the exhibit for
        // all others.
        const fs::path source = question.simulation.empty() ? question.exhibit : question.simulation;
        const std::string name = question.graphicName();
        // An empty name, "." or "..", a folder or wildcard sign, a leading or trailing blank, or a
        // character outside the code page cannot be a file in the test's folder.
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of("/\\:*?\"<>|") != std::string::npos || name.front() == ' ' || name.back() == ' ' ||
            !xbase::CodePage::windowsAnsi().encode(name)) {
            entry.fail(field, "\"" + name + "\" is no file name the test's folder can hold");
            return;
        }
        // Two questions that embed "Shot.png" from the same path share one file; from different
        // paths, the second one fails.
        const auto [known, added] = graphics_.emplace(paths::lowerCase(name), source);
        if (!added && known->second != source)
            entry.fail(field, "the file \"" + name + "\" is embedded before from " + known->second.string());
    }

    // A file name may come back in several places when it stands for the same content each time.
    // Names are compared without regard to case, as the player finds files.
    void claimMovie(const MovieContent& movie, const std::string& place)
    {
        // The movie is compared with MovieContent's ==, so everything that operator compares must
        // match the first description.
        const auto [known, added] = movies_.emplace(paths::lowerCase(movie.file), movie);
        // error_ is written directly because the caller passes the place already formed.
        if (!added && !(known->second == movie) && error_.empty())
            error_ = place + ": the movie \"" + movie.file +
                     ".avi\" is described before with another title, length or picture size";
    }

    void claimSimulation(const ClipDescription& clip, const std::string& place)
    {
        // The key is the clip's lower-cased file name and the value is the simulation path, which
        // may be empty.
        const auto [known, added] = simulations_.emplace(paths::lowerCase(clip.file), clip.simulation);
        if (!added && known->second != clip.simulation && error_.empty())
            error_ = place + ": the simulation \"" + clip.file + ".dqf\" is described before from another source";
    }

    fs::path baseFolder_;
    std::string error_;
    // Each map goes from a lower-cased name to its first claimed content, filled during the walk,
    // so the first use of a name fixes what later uses must match.
    std::map<std::string, MovieContent> movies_;
    std::map<std::string, fs::path> simulations_;
    std::map<std::string, fs::path> graphics_;
};

}  // namespace

// Parse errors are reported as line and column, and a valid document that is not an object is
// refused before any field is read.
CourseDescriptionResult ReadCourseDescription(const QByteArray& json, const fs::path& baseFolder)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The position as line and column, counted in characters as an editor shows them.
        const QByteArray before = json.left(parseError.offset);
        const qsizetype line = before.count('\n') + 1;
        // Decoding from UTF-8 counts characters, not bytes, so "é" moves the column by one. With
        // no newline, lastIndexOf gives −1 and the whole prefix is counted.
        const qsizetype column = QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size() + 1;
        return {std::nullopt, "not JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                                  ": " + parseError.errorString().toStdString()};
    }
    if (!document.isObject())
        return {std::nullopt, "the description must be a JSON object"};
    return DescriptionReader(baseFolder).read(document.object());
}

// Relative names in the description, such as .rtf files, exhibits and simulations, are resolved
// against the folder that holds the file.
CourseDescriptionResult ReadCourseDescriptionFile(const fs::path& file)
{
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly))
        return {std::nullopt, "cannot read " + file.string() + ": " + in.errorString().toStdString()};
    return ReadCourseDescription(in.readAll(), file.parent_path());
}

}  // namespace corvala::course
