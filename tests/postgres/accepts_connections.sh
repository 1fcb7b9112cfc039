#!/usr/bin/env bash
# The tests' PostgreSQL server, as the store's tests use it: reachable through the connection
# string in its folder, durable, with room for many seats, and able to make and drop the scratch
# database each test works in.
set -euo pipefail
conninfo=$(cat "$CORVALA_TEST_POSTGRES_DIR/conninfo")
scratch_database=postgres_scratch_check_$$

query() {
  psql "$1" -X -A -t -q -v ON_ERROR_STOP=1 -c "$2"
}

expect() {
  local what=$1 expected=$2 actual=$3
  if [ "$actual" != "$expected" ]; then
    echo "$what: expected '$expected', got '$actual'" >&2
    exit 1
  fi
}

expect "select 1" 1 "$(query "$conninfo" 'select 1')"
expect "fsync, and room for 150 connections" "on|t" \
  "$(query "$conninfo" "select current_setting('fsync'), current_setting('max_connections')::int >= 150")"

query "$conninfo" "create database $scratch_database"
scratch_conninfo="$conninfo dbname=$scratch_database"
query "$scratch_conninfo" "create table seats (name text); insert into seats values ('Seat 1')"
expect "a row in the scratch database" "Seat 1" "$(query "$scratch_conninfo" 'select name from seats')"
query "$conninfo" "drop database $scratch_database"
expect "databases left after the drop" 0 \
  "$(query "$conninfo" "select count(*) from pg_database where datname = '$scratch_database'")"
echo "PostgreSQL server in $CORVALA_TEST_POSTGRES_DIR accepts connections"
