#pragma once

#include "engine_context.h"
#include "store_table.h"

#include <functional>
#include <string>

namespace corvala {

// The catalogue of installed courses, with one current course that the getters read.
class TCourses {
public:
    // Why the table cannot be used (damaged, or not to be created); success when it can.
    const xbase::Status& failure() const { return table_.failure(); }
    TCourses(EngineContext& context, const std::string& databaseDir);

    // Makes the course current; true when it exists.
    bool GoToCourseId(const std::string& ID);
    bool Exists(const std::string& ID);

    std::string GetCourseId();
    std::string GetTestId();
    std::string GetGenFile();
    std::string GetTitle();
    std::string GetPath();
    std::string GetIntName();
    std::string GetIntClsName();
    std::string GetIntDefPath();

    // OnCourseListStart, OnCourseTitle for every course in ID order (that course current), OnCourseListEnd.
    void ListCourseTitles();
    // Adds the course and gives its ID; "0" with Error and ErrorText set when the ID exists, a
    // value does not fit its field (nothing is stored then) or the table cannot be written.
    std::string AddCourse(const std::string& ID, const std::string& Title, const std::string& TestId,
                          const std::string& ParentId, const std::string& Path, const std::string& MovieFile,
                          int NumCert, int MovieType, int LogonReq);
    // Names the course's companion program: its display name, the class of its main window and
    // where it is usually installed. Nothing is stored when the course does not exist or a value
    // cannot be stored.
    xbase::Status SetCompanionProgram(const std::string& ID, const std::string& IntName,
                                      const std::string& IntClsName, const std::string& IntDefPath);
    // The number after the highest numeric course ID, as text; "1" when there is none.
    std::string GetNextId();
    // Records in the file, deleted ones included.
    long GetNumCourses();
    // In physical order, the record n places after the first becomes current; the skip result.
    int GoToCourseByIndex(long n);
    xbase::Status RemoveCourse(const std::string& ID);
    // Removes deleted courses and compacts the memo file.
    xbase::Status PackDatabases();

    // Set by a refused AddCourse, or by a getter whose memo cannot be read.
    bool Error = false;
    std::string ErrorText;

    std::function<void()> OnCourseListStart;
    std::function<void(const std::string& Title, const std::string& ID, const std::string& ParentID)> OnCourseTitle;
    std::function<void()> OnCourseListEnd;

private:
    std::string trimmedField(xbase::Field4* field);
    std::string memoField(xbase::Field4* field);

    StoreTable table_;
    xbase::Field4* id_ = nullptr;
    xbase::Field4* parentId_ = nullptr;
    xbase::Field4* testId_ = nullptr;
    xbase::Field4* title_ = nullptr;
    xbase::Field4* descript_ = nullptr;
    xbase::Field4* numCert_ = nullptr;
    xbase::Field4* numPages_ = nullptr;
    xbase::Field4* path_ = nullptr;
    xbase::Field4* genFile_ = nullptr;
    xbase::Field4* movieType_ = nullptr;
    xbase::Field4* logonReq_ = nullptr;
    xbase::Field4* intName_ = nullptr;
    xbase::Field4* intClsName_ = nullptr;
    xbase::Field4* intDefPath_ = nullptr;
    xbase::Tag4* idTag_ = nullptr;
    xbase::Tag4* parentIdTag_ = nullptr;
    xbase::Tag4* testIdTag_ = nullptr;
};

}  // namespace corvala
