#!/usr/bin/env node
// A learning-record store for the tests of corvala-tool results send: POST <anything>/statements
// takes a statement or an array of them, each checked with Learning Locker's validator, as xAPI
// 1.0.3 asks: 400 for a statement the validator refuses, 409 for an id the store holds with other
// content (nothing of the request is kept then), 200 with the ids otherwise. What it holds, and how
// many statements it was sent, is kept in the state file between runs.
//
//   node test_lrs.js --validator DIR --state FILE [--port N] [--user NAME:PASSWORD] [--accept N]
//                    [--fail N] [--hang N] [--conflict-on-held yes]
//
// --user asks for HTTP Basic authentication; --accept N answers the first N requests as usual and
// every later one with 500; --fail N answers the first N requests with 500, --hang N never answers
// the first N. --conflict-on-held answers 409 for every id it holds, whatever the content, as some
// stores do. It prints "listening PORT" once it listens on 127.0.0.1, on the port given or a free one.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
  options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const validate = require(path.join(options.validator, 'xapi-validation')).default;

const state = fs.existsSync(options.state)
  ? JSON.parse(fs.readFileSync(options.state, 'utf8'))
  : {statements: {}, received: 0, resent: 0, requests: 0};
const save = () => {
  const written = options.state + '.new';
  fs.writeFileSync(written, JSON.stringify(state));
  fs.renameSync(written, options.state);
};

let accept = options.accept === undefined ? Infinity : Number(options.accept);
let fail = Number(options.fail || 0);
let hang = Number(options.hang || 0);
const uuid = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;

const answer = (response, status, body) => {
  response.writeHead(status, {'Content-Type': 'application/json', 'X-Experience-API-Version': '1.0.3'});
  response.end(JSON.stringify(body));
};

const take = (request, response, body) => {
  if (!/\/statements$/.test(request.url.split('?')[0]) || request.method !== 'POST')
    return answer(response, 404, {message: 'only POST .../statements here'});
  if (!/^1\.0(\.\d+)?$/.test(request.headers['x-experience-api-version'] || ''))
    return answer(response, 400, {message: 'X-Experience-API-Version 1.0.x is required'});
  if (options.user) {
    const expected = 'Basic ' + Buffer.from(options.user).toString('base64');
    if (request.headers.authorization !== expected)
      return answer(response, 401, {message: 'Unauthorised: the name or password is not right'});
  }
  let statements;
  try {
    statements = JSON.parse(body);
  } catch (error) {
    return answer(response, 400, {message: 'not JSON: ' + error.message});
  }
  if (!Array.isArray(statements))
    statements = [statements];
  state.received += statements.length;
  const problems = [];
  statements.forEach((statement, i) => {
    for (const warning of validate(statement))
      problems.push(`statement ${i}: ${warning.path.join('.')}: ${warning.message}`);
    if (typeof statement.id !== 'string' || !uuid.test(statement.id))
      problems.push(`statement ${i}: no id of our own, lower-case UUID`);
  });
  if (problems.length > 0) {
    save();
    return answer(response, 400, {message: problems.join('; ')});
  }
  const conflicts = statements.filter(statement => {
    const held = state.statements[statement.id];
    return held !== undefined && (options['conflict-on-held'] || JSON.stringify(held) !== JSON.stringify(statement));
  });
  if (conflicts.length > 0) {
    save();
    return answer(response, 409, {message: `Conflict: ${conflicts[0].id} is held with other content`});
  }
  for (const statement of statements) {
    if (state.statements[statement.id] !== undefined)
      ++state.resent;
    state.statements[statement.id] = statement;
  }
  save();
  answer(response, 200, statements.map(statement => statement.id));
};

const server = http.createServer((request, response) => {
  const chunks = [];
  request.on('data', chunk => chunks.push(chunk));
  request.on('end', () => {
    ++state.requests;
    if (hang > 0) {
      --hang;
      return;
    }
    if (fail > 0 || accept <= 0) {
      --fail;
      return answer(response, 500, {message: 'Internal Server Error: the store is failing'});
    }
    --accept;
    take(request, response, Buffer.concat(chunks).toString('utf8'));
  });
});
server.listen(Number(options.port || 0), '127.0.0.1', () => console.log('listening ' + server.address().port));
