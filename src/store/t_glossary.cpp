/*
 * Keeps a course's glossary in its own table in term order: terms are found by seeking the term
 * tag, added after both values are checked, rewritten in place and listed through callbacks.
 */
#include "t_glossary.h"

#include "utilities.h"

namespace corvala {

TGlossary::TGlossary(EngineContext& context, const std::string& courseDir)
    : table_(context, courseDir, GlossarySchema())
{
    if (!table_.usable())
        return;
    term_ = &table_.field("TERM");
    definition_ = &table_.field("DEFINITION");
    termTag_ = &table_.tag("TERM_TAG");
    // Term order rules every later operation, of a new glossary as of an existing one.
    table_.data().tagSelect(termTag_);
    // An existing glossary starts with its last term current; a new one is left as created.
    if (!table_.created())
        table_.data().bottom();
}

bool TGlossary::seekTerm(const std::string& Term)
{
    return table_.usable() && table_.seekText(*termTag_, Term);
}

xbase::Result<std::string> TGlossary::GetTerm(const std::string& Term)
{
    // A missing term and an unusable glossary both give an empty definition, the same as a term
    // stored with none.
    if (!seekTerm(Term))
        return std::string();
    return definition_->memoStr();
}

xbase::Status TGlossary::checkEntry(const std::string& Term, const std::string& Definition)
{
    xbase::FirstFailure fits;
    fits += term_->check(Term);
    fits += definition_->check(Definition);
    return fits.status();
}

xbase::Status TGlossary::AddTerm(const std::string& Term, const std::string& Definition)
{
    if (!table_.usable())
        return table_.unusable();
    // Checking both values before appending keeps a refused entry from leaving a blank record.
    if (xbase::Status fits = checkEntry(Term, Definition); !fits)
        return fits;
    if (xbase::Status appended = table_.data().appendBlank(); !appended)
        return appended;
    return table_.change({[&] { return term_->assign(Term); }, [&] { return definition_->memoAssign(Definition); }});
}

xbase::Status TGlossary::UpdateTerm(const std::string& OldTerm, const std::string& NewTerm,
                                    const std::string& NewDefinition)
{
    // An unusable glossary also returns here, with the same missing-term status.
    if (!seekTerm(OldTerm))
        return xbase::Status(xbase::r4eof, "the glossary has no term " + OldTerm);
    return table_.change(
        {[&] { return term_->assign(NewTerm); }, [&] { return definition_->memoAssign(NewDefinition); }});
}

void TGlossary::ListTerms()
{
    if (OnGlossaryListStart)
        OnGlossaryListStart();
    if (table_.usable()) {
        table_.data().tagSelect(termTag_);
        // Terms are listed trimmed of trailing blanks, from the first in term order to the last.
        table_.walk(termTag_, table_.data().top(), [] { return true; }, [&] {
            if (OnGlossaryTerm)
                OnGlossaryTerm(TrimTrailingBlanks(term_->str()));
        });
    }
    if (OnGlossaryListEnd)
        OnGlossaryListEnd();
}

}  // namespace corvala
