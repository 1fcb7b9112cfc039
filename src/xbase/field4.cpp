#include "field_text.h"
#include "xbase.h"

#include <charconv>
#include <cmath>

namespace corvala::xbase {

std::string_view Field4::stored() const
{
    return std::string_view(table_->record_).substr(layout_.offset, layout_.length);
}

std::optional<std::uint32_t> Field4::memoBlock() const
{
    const auto block = MemoBlockOf(stored());
    if (!block) {
        table_->code_.setError(e4memo, "memo field " + layout_.name + " holds no block number");
        return std::nullopt;
    }
    return *block == 0 ? std::nullopt : block;
}

std::string Field4::str() const
{
    if (layout_.type == 'M')
        return memoStr();
    return std::string(stored());
}

std::string Field4::memoStr() const
{
    if (layout_.type != 'M')
        return str();
    if (pendingMemo_)
        return *pendingMemo_;
    const auto block = memoBlock();
    if (!block || !table_->memo_)
        return {};
    auto bytes = table_->memo_->read(*block);
    if (!bytes) {
        table_->code_.setError(e4memo, "memo block " + std::to_string(*block) + " of " + layout_.name +
                                           " lies outside " + table_->dbfPath_.filename().string() + "'s memo file");
        return {};
    }
    return std::move(*bytes);
}

std::size_t Field4::memoLen() const
{
    if (layout_.type != 'M')
        return layout_.length;
    if (pendingMemo_)
        return pendingMemo_->size();
    const auto block = memoBlock();
    if (!block || !table_->memo_)
        return 0;
    const auto length = table_->memo_->length(*block);
    if (!length) {
        table_->code_.setError(e4memo, "memo block " + std::to_string(*block) + " of " + layout_.name + " is unreadable");
        return 0;
    }
    return *length;
}

std::optional<MemoKind> Field4::memoKind() const
{
    if (layout_.type != 'M')
        return std::nullopt;
    if (pendingMemo_)
        return pendingMemo_->empty() ? std::nullopt : std::optional(pendingKind_);
    const auto block = memoBlock();
    if (!block || !table_->memo_)
        return std::nullopt;
    return table_->memo_->kind(*block);
}

double Field4::getDouble() const
{
    if (layout_.type == 'M')
        return 0;
    return ParseNumber(stored());
}

long Field4::getLong() const
{
    const double value = getDouble();
    if (!(std::fabs(value) < 9.2e18))
        return 0;
    return static_cast<long>(value);
}

int Field4::getInt() const
{
    const long value = getLong();
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int>(value);
}

void Field4::storeText(std::string_view text)
{
    table_->record_.replace(layout_.offset, layout_.length, PadRight(text, layout_.length));
    table_->markChanged();
}

void Field4::assign(std::string_view text)
{
    switch (layout_.type) {
    case 'M':
        memoAssign(text);
        return;
    case 'N':
    case 'F': {
        const std::string_view value = WithoutTrailingBlanks(text.substr(std::min(text.find_first_not_of(' '), text.size())));
        if (value.size() > layout_.length)
            storeText(std::string(layout_.length, '*'));
        else
            storeText(std::string(layout_.length - value.size(), ' ') + std::string(value));
        return;
    }
    default:
        storeText(text);
    }
}

void Field4::memoAssign(std::string_view text)
{
    assignMemo(text, MemoKind::Text);
}

void Field4::assignMemo(std::string_view bytes, MemoKind kind)
{
    if (layout_.type != 'M') {
        assign(bytes);
        return;
    }
    pendingMemo_ = std::string(bytes);
    pendingKind_ = kind;
    table_->markChanged();
}

void Field4::assignLong(long value)
{
    assignDouble(static_cast<double>(value));
}

void Field4::assignDouble(double value)
{
    if (layout_.type == 'N' || layout_.type == 'F')
        storeText(FormatNumber(value, layout_.length, layout_.decimals));
    else
        assign(FormatNumber(value, 0, layout_.decimals));
}

}  // namespace corvala::xbase
