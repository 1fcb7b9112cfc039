/*
 * Keeps the catalogue of courses in one table, found by ID through the ID tag, with one current
 * record that the getters read. Seeks, listings and additions make a course current; AddCourse,
 * SetCompanionProgram and RemoveCourse write through StoreTable, and PackDatabases removes what
 * RemoveCourse marked deleted. The getters and AddCourse report trouble through Error and
 * ErrorText, while the other writers return a status. An unusable table leaves every field pointer
 * null, so each method tests usable() first, directly or through GoToCourseId.
 */
#include "t_courses.h"

#include "utilities.h"

namespace corvala {

TCourses::TCourses(EngineContext& context, const std::string& databaseDir)
    : table_(context, databaseDir, CoursesSchema())
{
    // The field and tag pointers stay null for an unusable table.
    if (!table_.usable())
        return;
    id_ = &table_.field("ID");
    parentId_ = &table_.field("PARENTID");
    testId_ = &table_.field("TESTID");
    title_ = &table_.field("TITLE");
    descript_ = &table_.field("DESCRIPT");
    numCert_ = &table_.field("NUMCERT");
    numPages_ = &table_.field("NUMPAGES");
    path_ = &table_.field("PATH");
    genFile_ = &table_.field("GENFILE");
    movieType_ = &table_.field("MOVIETYPE");
    logonReq_ = &table_.field("LOGONREQ");
    intName_ = &table_.field("INTNAME");
    intClsName_ = &table_.field("INTCLSNAME");
    intDefPath_ = &table_.field("INTDEFPATH");
    idTag_ = &table_.tag("ID");
    parentIdTag_ = &table_.tag("PARENTID");
    testIdTag_ = &table_.tag("TESTID");
    // An existing catalogue starts with its highest ID current; a new, empty one is left as
    // created.
    if (!table_.created()) {
        table_.data().tagSelect(idTag_);
        table_.data().bottom();
    }
}

bool TCourses::GoToCourseId(const std::string& ID)
{
    return table_.usable() && table_.seekText(*idTag_, ID);
}

bool TCourses::Exists(const std::string& ID)
{
    return GoToCourseId(ID);
}

std::string TCourses::trimmedField(xbase::Field4* field)
{
    return TrimTrailingBlanks(memoField(field));
}

std::string TCourses::memoField(xbase::Field4* field)
{
    if (!table_.usable())
        return {};
    // Every field, memo or not, is read as text this way; a failed read sets Error and gives empty
    // text.
    auto text = field->memoStr();
    if (!text) {
        Error = true;
        ErrorText = text.status().message();
        return {};
    }
    return std::move(*text);
}

std::string TCourses::GetCourseId() { return trimmedField(id_); }
std::string TCourses::GetTestId() { return trimmedField(testId_); }
std::string TCourses::GetGenFile() { return trimmedField(genFile_); }
std::string TCourses::GetTitle() { return trimmedField(title_); }
std::string TCourses::GetPath() { return trimmedField(path_); }
std::string TCourses::GetIntName() { return memoField(intName_); }
std::string TCourses::GetIntClsName() { return memoField(intClsName_); }
std::string TCourses::GetIntDefPath() { return memoField(intDefPath_); }

void TCourses::ListCourseTitles()
{
    if (OnCourseListStart)
        OnCourseListStart();
    if (table_.usable()) {
        table_.data().tagSelect(idTag_);
        // The walk starts at the first course in ID order and never stops early; a callback may
        // seek, since the walk restores its place afterwards.
        table_.walk(idTag_, table_.data().top(), [] { return true; }, [&] {
            if (OnCourseTitle)
                OnCourseTitle(GetTitle(), GetCourseId(), trimmedField(parentId_));
        });
    }
    if (OnCourseListEnd)
        OnCourseListEnd();
}

std::string TCourses::AddCourse(const std::string& ID, const std::string& Title, const std::string& TestId,
                                const std::string& ParentId, const std::string& Path, const std::string& MovieFile,
                                int NumCert, int MovieType, int LogonReq)
{
    if (!table_.usable())
        return "0";
    if (Exists(ID)) {
        Error = true;
        ErrorText = "Course With Id " + ID + ", Already Exists.";
        return "0";
    }
    const auto refuse = [this](const xbase::Status& failure) {
        Error = true;
        ErrorText = failure.message();
        return std::string("0");
    };
    // Every value is checked before the record is added, so a refused course leaves no trace.
    xbase::FirstFailure fits;
    fits += id_->check(ID);
    fits += title_->check(Title);
    fits += testId_->check(TestId);
    fits += parentId_->check(ParentId);
    fits += path_->check(Path);
    fits += genFile_->check(MovieFile);
    // Numbers are checked as their decimal text, so a value with more digits than its field is
    // refused here.
    fits += numCert_->check(std::to_string(NumCert));
    fits += movieType_->check(std::to_string(MovieType));
    fits += logonReq_->check(std::to_string(LogonReq));
    if (!fits.status().ok())
        return refuse(fits.status());
    // The blank record is appended only after every check passes, and it is the current record the
    // change below writes.
    if (xbase::Status appended = table_.data().appendBlank(); !appended)
        return refuse(appended);
    const xbase::Status stored = table_.change({
        [&] { return id_->assign(ID); },
        [&] { return title_->memoAssign(Title); },
        [&] { return testId_->assign(TestId); },
        [&] { return parentId_->assign(ParentId); },
        [&] { return path_->memoAssign(Path); },
        [&] { return genFile_->assign(MovieFile); },
        [&] { return numCert_->assignInt(NumCert); },
        [&] { return movieType_->assignInt(MovieType); },
        [&] { return logonReq_->assignInt(LogonReq); },
    });
    return stored ? ID : refuse(stored);
}

xbase::Status TCourses::SetCompanionProgram(const std::string& ID, const std::string& IntName,
                                           const std::string& IntClsName, const std::string& IntDefPath)
{
    if (!table_.usable())
        return table_.unusable();
    // The seek makes the course current, so the change below writes that course.
    if (!GoToCourseId(ID))
        return xbase::Status(xbase::r4eof, "there is no course " + ID);
    return table_.change({
        [&] { return intName_->memoAssign(IntName); },
        [&] { return intClsName_->memoAssign(IntClsName); },
        [&] { return intDefPath_->memoAssign(IntDefPath); },
    });
}

std::string TCourses::GetNextId()
{
    if (!table_.usable())
        return "1";
    // Course IDs are text, so the highest is found by scanning every numeric ID rather than by
    // taking the tag's last key.
    return std::to_string(table_.nextNumericTextId(*idTag_, *id_));
}

long TCourses::GetNumCourses()
{
    return table_.usable() ? static_cast<long>(table_.data().recCount()) : 0;
}

int TCourses::GoToCourseByIndex(long n)
{
    if (!table_.usable())
        return xbase::r4eof;
    xbase::Data4& data = table_.data();
    // Clearing the tag gives physical order, deleted records included; n of 0 stays on the first
    // record.
    data.tagSelect(nullptr);
    if (const int result = data.top(); result != xbase::r4success)
        return result;
    return n == 0 ? xbase::r4success : data.skip(n);
}

xbase::Status TCourses::RemoveCourse(const std::string& ID)
{
    if (!GoToCourseId(ID))
        return xbase::Status(xbase::r4eof, "there is no course " + ID);
    // The record is only marked deleted, and the first record becomes current; PackDatabases
    // removes it from the file.
    return table_.deleteCurrent();
}

xbase::Status TCourses::PackDatabases()
{
    if (!table_.usable())
        return table_.unusable();
    xbase::Data4& data = table_.data();
    xbase::FirstFailure failure;
    failure += data.pack();
    failure += data.memoCompress();
    data.top();
    return failure.status();
}

}  // namespace corvala
