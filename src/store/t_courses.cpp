#include "t_courses.h"

#include "utilities.h"

namespace corvala {

TCourses::TCourses(EngineContext& context, const std::string& databaseDir)
    : table_(context, databaseDir, CoursesSchema())
{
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
    return table_.usable() ? TrimTrailingBlanks(field->memoStr()) : std::string();
}

std::string TCourses::memoField(xbase::Field4* field)
{
    return table_.usable() ? field->memoStr() : std::string();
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
    xbase::Data4& data = table_.data();
    if (data.appendBlank() != xbase::r4success)
        return "0";
    id_->assign(ID);
    title_->memoAssign(Title);
    testId_->assign(TestId);
    parentId_->assign(ParentId);
    path_->memoAssign(Path);
    genFile_->assign(MovieFile);
    numCert_->assignInt(NumCert);
    movieType_->assignInt(MovieType);
    logonReq_->assignInt(LogonReq);
    return data.unlock() == xbase::r4success ? ID : "0";
}

std::string TCourses::GetNextId()
{
    if (!table_.usable())
        return "1";
    table_.data().tagSelect(idTag_);
    if (table_.data().bottom() != xbase::r4success)
        return "1";
    return std::to_string(id_->getLong() + 1);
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
    data.tagSelect(nullptr);
    if (const int result = data.top(); result != xbase::r4success)
        return result;
    return n == 0 ? xbase::r4success : data.skip(n);
}

void TCourses::RemoveCourse(const std::string& ID)
{
    if (!GoToCourseId(ID))
        return;
    xbase::Data4& data = table_.data();
    data.deleteRecord();
    data.unlock();
    data.top();
}

void TCourses::PackDatabases()
{
    if (!table_.usable())
        return;
    xbase::Data4& data = table_.data();
    data.pack();
    data.memoCompress();
    data.top();
}

}  // namespace corvala
