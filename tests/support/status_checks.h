#pragma once

#include "xbase/status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace corvala::testing {

// EXPECT_TRUE(Ok(call)) names the failure's message when the call failed.
inline ::testing::AssertionResult Ok(const xbase::Status& status)
{
    if (status.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed with " << status.code() << ": " << status.message();
}

template <typename T>
::testing::AssertionResult Ok(const xbase::Result<T>& result)
{
    return Ok(result.status());
}

// The text of a read, or a description of its failure that no expected text equals.
inline std::string Text(const xbase::Result<std::string>& read)
{
    return read ? *read : "<failed: " + read.status().message() + ">";
}

// The object of a result, or none.
template <typename T>
std::unique_ptr<T> ObjectOf(xbase::Result<std::unique_ptr<T>> result)
{
    return result ? std::move(result).value() : nullptr;
}

}  // namespace corvala::testing
