#pragma once

#include <libpq-fe.h>

#include <string>

namespace corvala {

// libpq, loaded the first time a seat talks to a data server. An installation on tables never
// loads it, nor the SSL, Kerberos and LDAP libraries it brings along: loading them costs a
// start-up a third of an empty Qt program's time.
struct LibPq {
    decltype(&::PQclear) PQclear;
    decltype(&::PQconnectdbParams) PQconnectdbParams;
    decltype(&::PQconninfoFree) PQconninfoFree;
    decltype(&::PQconninfoParse) PQconninfoParse;
    decltype(&::PQerrorMessage) PQerrorMessage;
    decltype(&::PQexec) PQexec;
    decltype(&::PQexecParams) PQexecParams;
    decltype(&::PQfinish) PQfinish;
    decltype(&::PQfreemem) PQfreemem;
    decltype(&::PQgetisnull) PQgetisnull;
    decltype(&::PQgetlength) PQgetlength;
    decltype(&::PQgetvalue) PQgetvalue;
    decltype(&::PQntuples) PQntuples;
    decltype(&::PQresultErrorField) PQresultErrorField;
    decltype(&::PQresultErrorMessage) PQresultErrorMessage;
    decltype(&::PQresultStatus) PQresultStatus;
    decltype(&::PQsetNoticeProcessor) PQsetNoticeProcessor;
    decltype(&::PQstatus) PQstatus;
    decltype(&::PQtransactionStatus) PQtransactionStatus;
    decltype(&::PQunescapeBytea) PQunescapeBytea;
};

// The library, loaded on the first call; nullptr when it cannot be, with the reason in error.
const LibPq* LoadLibPq(std::string& error);

// The library once LoadLibPq has given it: for the parts of the store that exist only after a
// connection was made.
const LibPq& Pq();

}  // namespace corvala
