#pragma once

#include <string>
#include <utility>
#include <variant>

namespace corvala::xbase {

// The outcome of one engine call: success, or the error code (the e4… values) with a message
// that names the table, field or value at fault. Each call returns its own; nothing is kept
// for a later caller to trip over.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(int code, std::string message) : code_(code), message_(std::move(message)) {}
    // A value refused by one field: the message names table and field; the reason alone is
    // kept for screens that name the field in their own words.
    static Status refusedValue(int code, std::string field, std::string table, std::string reason)
    {
        Status status(code, field + " of " + table + " " + reason);
        status.field_ = std::move(field);
        status.reason_ = std::move(reason);
        return status;
    }

    bool ok() const { return code_ == 0; }
    explicit operator bool() const { return ok(); }
    int code() const { return code_; }
    const std::string& message() const { return message_; }
    // The field that refused a value, and why ("holds at most 20 characters; ..."); empty otherwise.
    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }

private:
    int code_ = 0;
    std::string message_;
    std::string field_;
    std::string reason_;
};

// Keeps the first failure of a run of calls.
class FirstFailure {
public:
    void operator+=(Status next)
    {
        if (first_.ok())
            first_ = std::move(next);
    }
    const Status& status() const { return first_; }

private:
    Status first_;
};

// A value, or the status that says why there is none.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : content_(std::move(value)) {}
    Result(Status failure) : content_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(content_); }
    explicit operator bool() const { return ok(); }
    // The failure; a success status when there is a value.
    Status status() const { return ok() ? Status() : std::get<Status>(content_); }

    T& value() & { return std::get<T>(content_); }
    const T& value() const& { return std::get<T>(content_); }
    T&& value() && { return std::get<T>(std::move(content_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Status> content_;
};

}  // namespace corvala::xbase
