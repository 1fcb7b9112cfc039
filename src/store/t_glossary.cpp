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
    if (!table_.created())
        table_.data().bottom();
}

bool TGlossary::seekTerm(const std::string& Term)
{
    return table_.usable() && table_.seekText(*termTag_, Term);
}

std::string TGlossary::GetTerm(const std::string& Term)
{
    return seekTerm(Term) ? definition_->memoStr() : std::string();
}

void TGlossary::AddTerm(const std::string& Term, const std::string& Definition)
{
    if (!table_.usable() || table_.data().appendBlank() != xbase::r4success)
        return;
    term_->assign(Term);
    definition_->memoAssign(Definition);
    table_.data().unlock();
}

void TGlossary::UpdateTerm(const std::string& OldTerm, const std::string& NewTerm, const std::string& NewDefinition)
{
    if (!seekTerm(OldTerm))
        return;
    term_->assign(NewTerm);
    definition_->memoAssign(NewDefinition);
    table_.data().unlock();
}

void TGlossary::ListTerms()
{
    if (OnGlossaryListStart)
        OnGlossaryListStart();
    if (table_.usable()) {
        table_.data().tagSelect(termTag_);
        table_.walk(termTag_, table_.data().top(), [] { return true; }, [&] {
            if (OnGlossaryTerm)
                OnGlossaryTerm(TrimTrailingBlanks(term_->str()));
        });
    }
    if (OnGlossaryListEnd)
        OnGlossaryListEnd();
}

}  // namespace corvala
