#pragma once

#include "engine_context.h"
#include "store_table.h"

#include <functional>
#include <string>

namespace corvala {

// A course's glossary: terms and their definitions, in term order.
class TGlossary {
public:
    TGlossary(EngineContext& context, const std::string& courseDir);

    // The definition exactly as stored; empty when the term is absent, a failure when the
    // definition cannot be read.
    xbase::Result<std::string> GetTerm(const std::string& Term);
    // Adds the term; a term longer than the field, or text the table's code page cannot hold,
    // is refused and nothing is stored.
    xbase::Status AddTerm(const std::string& Term, const std::string& Definition);
    // Replaces term and definition of the old term when it exists.
    xbase::Status UpdateTerm(const std::string& OldTerm, const std::string& NewTerm, const std::string& NewDefinition);
    // OnGlossaryListStart, OnGlossaryTerm for every term in term order, OnGlossaryListEnd.
    void ListTerms();

    std::function<void()> OnGlossaryListStart;
    std::function<void(const std::string& Term)> OnGlossaryTerm;
    std::function<void()> OnGlossaryListEnd;

private:
    bool seekTerm(const std::string& Term);
    xbase::Status checkEntry(const std::string& Term, const std::string& Definition);

    StoreTable table_;
    xbase::Field4* term_ = nullptr;
    xbase::Field4* definition_ = nullptr;
    xbase::Tag4* termTag_ = nullptr;
};

}  // namespace corvala
