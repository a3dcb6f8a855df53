#!lua name=gearsprint
--
-- Gearsprint's online server: every operation a game client may run, as Redis
-- functions. Clients call them with FCALL as the game's user; an administrator
-- loads this library (FUNCTION LOAD REPLACE) when the server lacks it or holds
-- an older VERSION.
--
-- Every function checks its keys and arguments before it changes anything
-- (Redis does not undo the writes of a function that fails half-way) and
-- answers a bad request with an error that starts with "GSREFUSED".
--
-- Keys (all below the game's prefix "gs:"; "gsconf:" is written by the
-- administrator and only read here):
--   gs:clock                      the latest server time stamp handed out
--   gs:d:{collection}/document    a document: hash {at, size, base, n, c1 ... c<n>} (see doc_set)
--   gs:c:{collection}/document    its change channel: "stamp JSON of the write", or "stamp" on delete
--   gs:p:{id}                     a presence record: hash {value, state, at, offline}
--   gs:p:{id}:alive               exists while the owner keeps it alive (expires)
--   gs:c:p:{id}                   presence change channel
--   gs:dev:{device}               an account: hash {player, entity, created, name}
--   gs:ud:{entity}                the user data of an account: hash key -> text
--   gs:mm:{queue}                 ticket and match counter of a matchmaking queue
--   gs:mm:{queue}:w               waiting tickets of an open queue, in the order they came
--   gs:mm:{queue}:k:<match key>   waiting tickets of one match key
--   gs:mm:{queue}:dl              waiting tickets by give-up time
--   gs:mm:{queue}:t:<ticket>      a ticket: hash {creator, key, count, created, deadline, status, match, reason}
--   gs:mm:{queue}:e:<entity>      the waiting tickets of one player
--   gs:mm:{queue}:m:<match>       a match: hash {members = JSON list of entity ids, created}
--   gsconf:title                  title data: hash key -> text
--   gsconf:mm:{queue}             queue settings: hash {fillSeconds}
--
-- Values travel as JSON whose leaves are tagged strings: "n" null, "b0"/"b1",
-- "i<integer>", "d<double>", "s<text>", "t<seconds>.<nanoseconds>", and the two
-- markers of a write, "S" (the server time stamp) and "D" (delete the field).
-- A list is a JSON array whose first element is "L"; a map is a JSON object.

local VERSION = 2

local MAX_DEPTH = 20
local MAX_NAME = 1500
local MAX_WRITE = 65536
local MAX_DOCUMENT = 262144
-- Changes a document keeps apart before they are folded into its base.
local COMPACT_AFTER = 32
local MAX_PRESENCE = 4096
local MIN_TTL = 200
local MAX_TTL = 120000
local MAX_ID = 128
local MAX_KEYS = 32
local TICKET_KEEP_MS = 600000
local MATCH_KEEP_MS = 3600000
local DEFAULT_FILL_SECONDS = 20

local function refuse(reason)
  return redis.error_reply('GSREFUSED ' .. reason)
end

local function check_counts(keys, args, nkeys, nargs)
  if #keys ~= nkeys then return 'expects ' .. nkeys .. ' keys' end
  if #args ~= nargs then return 'expects ' .. nargs .. ' arguments' end
  return nil
end

-- A collection or document name: 1 to MAX_NAME bytes, no '/', no control characters.
local function bad_name(name)
  if type(name) ~= 'string' or #name == 0 or #name > MAX_NAME then return true end
  if name == '.' or name == '..' then return true end
  return string.find(name, '[%c/]') ~= nil
end

-- A player, entity or device id: 1 to MAX_ID bytes of letters, digits, '_' and '-'.
local function bad_id(id)
  return type(id) ~= 'string' or #id == 0 or #id > MAX_ID or string.find(id, '[^%w_%-]') ~= nil
end

-- ---- Server time ------------------------------------------------------------

-- The next server time stamp: the server's clock, or one nanosecond after the
-- last stamp when the clock has not moved on (or went back, as after a restart
-- on another clock). It is only taken for good by commit_stamp.
local function next_stamp(clock)
  local t = redis.call('TIME')
  local sec = tonumber(t[1])
  local nanos = tonumber(t[2]) * 1000
  local last = redis.call('GET', clock)
  if last then
    local ls, ln = string.match(last, '^(%-?%d+)%.(%d+)$')
    ls = tonumber(ls)
    ln = tonumber(ln)
    if ls and ln and (sec < ls or (sec == ls and nanos <= ln)) then
      sec = ls
      nanos = ln + 1
      if nanos >= 1000000000 then
        sec = sec + 1
        nanos = 0
      end
    end
  end
  return string.format('%d.%09d', sec, nanos)
end

local function commit_stamp(clock, stamp)
  redis.call('SET', clock, stamp)
end

-- The latest stamp handed out, for reads ("0.000000000" on a new server).
local function current_stamp(clock)
  return redis.call('GET', clock) or '0.000000000'
end

local function now_ms()
  local t = redis.call('TIME')
  return tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
end

-- ---- Values -----------------------------------------------------------------

local function is_list(v)
  return type(v) == 'table' and v[1] == 'L'
end

-- Why the leaf `v` (text, not "s<text>") is refused, or nil.
local function check_leaf(v, in_list)
  local c = string.byte(v)
  local ok
  if c == 116 then -- 't'
    ok = #v <= 32 and string.find(v, '^t%-?%d+%.%d%d%d%d%d%d%d%d%d$') ~= nil
  elseif c == 83 or c == 68 then -- 'S', 'D'
    if #v ~= 1 then return 'a malformed marker' end
    if in_list then return 'a marker inside a list' end
    return nil
  elseif c == 105 then -- 'i'
    ok = #v <= 21 and string.find(v, '^i%-?%d+$') ~= nil
  elseif c == 100 then -- 'd'
    ok = #v >= 2 and #v <= 40
  elseif c == 98 then -- 'b'
    ok = v == 'b0' or v == 'b1'
  elseif c == 110 then -- 'n'
    ok = #v == 1
  else
    return 'a value of no known kind'
  end
  if not ok then return 'a malformed value' end
  return nil
end

-- Why the decoded value `v` at nesting `depth` is refused, or nil. (A list
-- that came from JSON holds the keys 1 to n; a map's keys are text.)
local function check_value(v, depth, in_list)
  if depth > MAX_DEPTH then return 'nested deeper than ' .. MAX_DEPTH .. ' levels' end
  local t = type(v)
  if t == 'string' then
    if string.byte(v) == 115 then return nil end -- 's': any text
    return check_leaf(v, in_list)
  end
  if t ~= 'table' then return 'a value of no known kind' end
  if v[1] == 'L' then
    for i = 2, #v do
      local err = check_value(v[i], depth + 1, true)
      if err then return err end
    end
    return nil
  end
  for k, item in pairs(v) do
    if type(k) ~= 'string' then return 'a malformed map' end
    local n = #k
    if n == 0 then return 'an empty field name' end
    if n > MAX_NAME then return 'a field name longer than ' .. MAX_NAME .. ' bytes' end
    local err = check_value(item, depth + 1, in_list)
    if err then return err end
  end
  return nil
end

-- The fields of a write: JSON of a map whose values pass check_value.
local function decode_fields(json, limit)
  if type(json) ~= 'string' or #json > limit then return nil, 'larger than ' .. limit .. ' bytes' end
  local ok, fields = pcall(cjson.decode, json)
  if not ok or type(fields) ~= 'table' or is_list(fields) then return nil, 'not a map of fields' end
  local err = check_value(fields, 0, false)
  if err then return nil, err end
  return fields, nil
end

-- A newly written value as it is stored: the time stamp marker resolved, delete
-- markers inside a new map leaving their field out.
local function resolve(v, stamp)
  if type(v) ~= 'table' then
    if v == 'S' and stamp then return 't' .. stamp end
    return v
  end
  if is_list(v) then return v end
  local out = {}
  for k, item in pairs(v) do
    if item ~= 'D' then out[k] = resolve(item, stamp) end
  end
  return out
end

-- Merges `fields` into `target`: nested maps key by key, "D" removes a field,
-- every other value replaces the old one.
local function merge(target, fields, stamp)
  for k, v in pairs(fields) do
    if v == 'D' then
      target[k] = nil
    elseif type(v) == 'table' and not is_list(v) and type(target[k]) == 'table' and not is_list(target[k]) then
      merge(target[k], v, stamp)
    else
      target[k] = resolve(v, stamp)
    end
  end
end

-- ---- Documents --------------------------------------------------------------

local function doc_key(c, d) return 'gs:d:{' .. c .. '}/' .. d end
local function doc_channel(c, d) return 'gs:c:{' .. c .. '}/' .. d end

local function check_doc_call(keys, args, nargs)
  local err = check_counts(keys, args, 2, nargs)
  if err then return err end
  if bad_name(args[1]) or bad_name(args[2]) then return 'not a usable document path' end
  if keys[1] ~= doc_key(args[1], args[2]) then return 'the key does not name the document' end
  if keys[2] ~= 'gs:clock' then return 'the second key is not the clock' end
  return nil
end

-- A document is a hash: "at" (the time of its last change), "size" (about the
-- bytes it holds), "base" (JSON of the document as it stood when its changes
-- were last folded in), "n" (how many changes came since) and "c1" ... "c<n>"
-- (each of those changes as its channel told it: "<stamp> <JSON of the
-- write>", whose "S" markers stand for the stamp and whose "D" markers delete).
-- A write appends its change and reads nothing of the document but "size" and
-- "n", so its cost does not grow with the document; a read answers the base
-- and the changes, which the reader merges in order as it merges the notices
-- of the channel. Every COMPACT_AFTER changes, and when the bound on the size
-- needs the exact figure, a write folds the changes into the base. Documents
-- of the library's first version ("f<field>" = JSON of a top-level field) are
-- read and folded the same way.

-- The names of the changes and the counts as stored, made once.
local CHANGE_NAMES, COUNTS = {}, {}
for i = 0, COMPACT_AFTER do
  CHANGE_NAMES[i] = 'c' .. i
  COUNTS[i] = '' .. i
end

-- The parts of a stored document (HGETALL's answer `stored`): its time, its
-- base as JSON (also made of the top-level fields of a first-version
-- document) and its changes since, in order.
local function document_parts(stored)
  local named = {}
  local fields = {}
  for i = 1, #stored, 2 do
    local name = stored[i]
    named[name] = stored[i + 1]
    if string.byte(name) == 102 then -- 'f'
      fields[#fields + 1] = cjson.encode(string.sub(name, 2)) .. ':' .. stored[i + 1]
    end
  end
  local base = named.base
  if not base then base = '{' .. table.concat(fields, ',') .. '}' end
  local changes = {}
  local n = math.min(tonumber(named.n) or 0, COMPACT_AFTER)
  for i = 1, n do
    local change = named[CHANGE_NAMES[i]]
    if change then changes[#changes + 1] = change end
  end
  return named.at, base, changes
end

-- Decodes a stored part of a document: a map, or an empty one for anything
-- else (written around the functions; the readers refuse such parts anyway).
local function stored_map(json)
  local ok, value = pcall(cjson.decode, json)
  if ok and type(value) == 'table' and not is_list(value) then return value end
  return {}
end

-- The document a stored base and its changes make, with `fields` of a write
-- stamped `stamp` merged last.
local function fold(base, changes, fields, stamp)
  local doc = stored_map(base)
  for _, change in ipairs(changes) do
    local space = string.find(change, ' ', 1, true) or #change
    merge(doc, stored_map(string.sub(change, space + 1)), string.sub(change, 1, space - 1))
  end
  merge(doc, fields, stamp)
  return doc
end

-- KEYS: document, clock; ARGV: collection, document, fields JSON.
-- Merges the fields and answers the commit time.
local function doc_set(keys, args)
  local err = check_doc_call(keys, args, 3)
  if err then return refuse(err) end
  local fields, why = decode_fields(args[3], MAX_WRITE)
  if not fields then return refuse(why) end
  local stamp = next_stamp(keys[2])
  local change = stamp .. ' ' .. args[3]
  local head = redis.call('HMGET', keys[1], 'size', 'n')
  local size = (tonumber(head[1]) or 0) + #change
  local n = (tonumber(head[2]) or 0) + 1
  if n < COMPACT_AFTER and size <= MAX_DOCUMENT then
    commit_stamp(keys[2], stamp)
    redis.call('HSET', keys[1], 'at', stamp, 'size', size, 'n', COUNTS[n], CHANGE_NAMES[n], change)
  else
    local _, base, changes = document_parts(redis.call('HGETALL', keys[1]))
    local ok, json = pcall(cjson.encode, fold(base, changes, fields, stamp))
    if not ok then return refuse('the stored document is damaged') end
    if #json > MAX_DOCUMENT then return refuse('the document would grow beyond ' .. MAX_DOCUMENT .. ' bytes') end
    commit_stamp(keys[2], stamp)
    redis.call('DEL', keys[1])
    redis.call('HSET', keys[1], 'at', stamp, 'size', #json, 'n', '0', 'base', json)
  end
  redis.call('PUBLISH', doc_channel(args[1], args[2]), change)
  return stamp
end

-- KEYS: document, clock; ARGV: collection, document.
-- Answers {stamp, base JSON, change ...} or {stamp} for a missing document,
-- the stamp being the document's last change or, when it is missing, the
-- latest stamp of the server.
local function doc_get(keys, args)
  local err = check_doc_call(keys, args, 2)
  if err then return refuse(err) end
  local at, base, changes = document_parts(redis.call('HGETALL', keys[1]))
  if not at then return {current_stamp(keys[2])} end
  local answer = {at, base}
  for i, change in ipairs(changes) do answer[i + 2] = change end
  return answer
end

-- KEYS: document, clock; ARGV: collection, document. Deletes the document.
local function doc_delete(keys, args)
  local err = check_doc_call(keys, args, 2)
  if err then return refuse(err) end
  local stamp = next_stamp(keys[2])
  commit_stamp(keys[2], stamp)
  redis.call('DEL', keys[1])
  redis.call('PUBLISH', doc_channel(args[1], args[2]), stamp)
  return stamp
end

-- ---- Presence ---------------------------------------------------------------

local function presence_key(id) return 'gs:p:{' .. id .. '}' end
local function alive_key(id) return 'gs:p:{' .. id .. '}:alive' end
local function presence_channel(id) return 'gs:c:p:{' .. id .. '}' end

local function check_presence_call(keys, args, nkeys, nargs)
  local err = check_counts(keys, args, nkeys, nargs)
  if err then return err end
  if bad_id(args[1]) then return 'not a usable presence id' end
  if keys[1] ~= presence_key(args[1]) then return 'the key does not name the presence record' end
  if nkeys >= 2 and keys[2] ~= alive_key(args[1]) then return 'the second key is not the keep-alive key' end
  if nkeys >= 3 and keys[3] ~= 'gs:clock' then return 'the third key is not the clock' end
  return nil
end

local function check_ttl(text)
  local ttl = tonumber(text)
  if not ttl or ttl ~= math.floor(ttl) or ttl < MIN_TTL or ttl > MAX_TTL then return nil end
  return ttl
end

-- Turns the record to its on-disconnect value (when one is registered).
local function apply_offline(keys, id)
  local offline = redis.call('HGET', keys[1], 'offline')
  local stamp = next_stamp(keys[3])
  commit_stamp(keys[3], stamp)
  if offline then
    local value = resolve(cjson.decode(offline), stamp)
    redis.call('HSET', keys[1], 'value', cjson.encode(value), 'state', 'offline', 'at', stamp)
    redis.call('HDEL', keys[1], 'offline')
  else
    redis.call('HSET', keys[1], 'state', 'offline', 'at', stamp)
  end
  redis.call('PUBLISH', presence_channel(id), stamp)
end

-- KEYS: presence, alive, clock; ARGV: id, value JSON, time-to-live in ms.
-- Sets the online value; it holds while the owner refreshes it.
local function presence_set(keys, args)
  local err = check_presence_call(keys, args, 3, 3)
  if err then return refuse(err) end
  local value, why = decode_fields(args[2], MAX_PRESENCE)
  if not value then return refuse(why) end
  local ttl = check_ttl(args[3])
  if not ttl then return refuse('a time-to-live outside ' .. MIN_TTL .. ' to ' .. MAX_TTL .. ' ms') end
  local stamp = next_stamp(keys[3])
  commit_stamp(keys[3], stamp)
  redis.call('HSET', keys[1], 'value', cjson.encode(resolve(value, stamp)), 'state', 'online', 'at', stamp)
  redis.call('SET', keys[2], '1', 'PX', ttl)
  redis.call('PUBLISH', presence_channel(args[1]), stamp)
  return stamp
end

-- KEYS: presence; ARGV: id, value JSON. Registers the value that replaces the
-- online value once the owner stops refreshing it.
local function presence_on_disconnect(keys, args)
  local err = check_presence_call(keys, args, 1, 2)
  if err then return refuse(err) end
  local value, why = decode_fields(args[2], MAX_PRESENCE)
  if not value then return refuse(why) end
  redis.call('HSET', keys[1], 'offline', args[2])
  return 1
end

-- KEYS: presence, alive; ARGV: id, time-to-live in ms. Answers 1, or 0 when the
-- record had already expired (the owner then sets it again).
local function presence_refresh(keys, args)
  local err = check_presence_call(keys, args, 2, 2)
  if err then return refuse(err) end
  local ttl = check_ttl(args[2])
  if not ttl then return refuse('a time-to-live outside ' .. MIN_TTL .. ' to ' .. MAX_TTL .. ' ms') end
  return redis.call('PEXPIRE', keys[2], ttl)
end

-- KEYS: presence, alive, clock; ARGV: id. The owner leaves: the on-disconnect
-- value applies at once.
local function presence_offline(keys, args)
  local err = check_presence_call(keys, args, 3, 1)
  if err then return refuse(err) end
  if redis.call('HGET', keys[1], 'state') == 'online' then
    redis.call('DEL', keys[2])
    apply_offline(keys, args[1])
  end
  return 1
end

-- KEYS: presence, alive, clock; ARGV: id. Answers {stamp, value JSON} or
-- {stamp} when there is no record; an online record whose keep-alive expired
-- turns to its on-disconnect value first.
local function presence_get(keys, args)
  local err = check_presence_call(keys, args, 3, 1)
  if err then return refuse(err) end
  if redis.call('HGET', keys[1], 'state') == 'online' and redis.call('EXISTS', keys[2]) == 0 then
    apply_offline(keys, args[1])
  end
  local stored = redis.call('HMGET', keys[1], 'value', 'at')
  if stored[1] and stored[2] then return {stored[2], stored[1]} end
  return {current_stamp(keys[3])}
end

-- ---- Accounts and title data ------------------------------------------------

local function device_key(device) return 'gs:dev:{' .. device .. '}' end

-- A 16-digit hexadecimal id derived from the device id: the same device always
-- gets the same id, and the id tells nothing about the device id.
local function derived_id(kind, device)
  return string.upper(string.sub(redis.sha1hex(kind .. ':' .. device), 1, 16))
end

-- KEYS: account, clock; ARGV: device id, "1" to create a missing account.
-- Answers {player id, entity id, "1" when created now else "0", display name}.
local function login(keys, args)
  local err = check_counts(keys, args, 2, 2)
  if err then return refuse(err) end
  if bad_id(args[1]) then return refuse('not a usable device id') end
  if keys[1] ~= device_key(args[1]) or keys[2] ~= 'gs:clock' then return refuse('the keys do not name the account') end
  if args[2] ~= '0' and args[2] ~= '1' then return refuse('the create flag is neither 0 nor 1') end
  local account = redis.call('HMGET', keys[1], 'player', 'entity', 'name')
  if account[1] and account[2] then return {account[1], account[2], '0', account[3] or ''} end
  if args[2] ~= '1' then return redis.error_reply('GSNOACCOUNT no account for this device') end
  local player = derived_id('player', args[1])
  local entity = derived_id('entity', args[1])
  local stamp = next_stamp(keys[2])
  commit_stamp(keys[2], stamp)
  redis.call('HSET', keys[1], 'player', player, 'entity', entity, 'created', stamp, 'name', '')
  return {player, entity, '1', ''}
end

-- KEYS: account; ARGV: device id. Answers {player id, entity id, created stamp, display name}.
local function account_info(keys, args)
  local err = check_counts(keys, args, 1, 1)
  if err then return refuse(err) end
  if bad_id(args[1]) or keys[1] ~= device_key(args[1]) then return refuse('the key does not name the account') end
  local account = redis.call('HMGET', keys[1], 'player', 'entity', 'created', 'name')
  if not account[1] then return redis.error_reply('GSNOACCOUNT no account for this device') end
  return {account[1], account[2], account[3] or '', account[4] or ''}
end

-- KEYS: user data; ARGV: entity id, then the keys asked for. Answers key, value, ... of those present.
local function user_data(keys, args)
  if #keys ~= 1 or #args < 1 or #args > MAX_KEYS + 1 then return refuse('expects 1 key and 1 to ' .. (MAX_KEYS + 1) .. ' arguments') end
  if bad_id(args[1]) or keys[1] ~= 'gs:ud:{' .. args[1] .. '}' then return refuse('the key does not name the user data') end
  local out = {}
  for i = 2, #args do
    if #args[i] == 0 or #args[i] > MAX_ID then return refuse('not a usable user data key') end
    local value = redis.call('HGET', keys[1], args[i])
    if value then
      out[#out + 1] = args[i]
      out[#out + 1] = value
    end
  end
  return out
end

-- KEYS: title data. Answers key, value, ...
local function title_data(keys, args)
  local err = check_counts(keys, args, 1, 0)
  if err then return refuse(err) end
  if keys[1] ~= 'gsconf:title' then return refuse('the key is not the title data') end
  return redis.call('HGETALL', keys[1])
end

-- ---- Matchmaking ------------------------------------------------------------
--
-- "Open4": two to four players without a match key. Four waiting tickets form
-- a match at once; two or three do once the oldest has waited the queue's fill
-- time (gsconf:mm:{Open4} fillSeconds, 20 s by default), checked whenever a
-- ticket of the queue is polled. "Friends<n>" (n from 1 to 6): exactly n
-- tickets of one match key, matched as the n-th arrives. A ticket gives up
-- after its give-up time (state "Canceled", reason "Timeout").

local function queue_rule(queue)
  if queue == 'Open4' then return {open = true, min = 2, max = 4} end
  local n = string.match(queue or '', '^Friends([1-6])$')
  if n then return {open = false, min = tonumber(n), max = tonumber(n)} end
  return nil
end

local function mm_base(queue) return 'gs:mm:{' .. queue .. '}' end

local function check_mm_call(keys, args, nargs)
  local err = check_counts(keys, args, 1, nargs)
  if err then return nil, err end
  local rule = queue_rule(args[1])
  if not rule then return nil, 'not a matchmaking queue' end
  if keys[1] ~= mm_base(args[1]) then return nil, 'the key does not name the queue' end
  return rule, nil
end

-- The sorted set a waiting ticket is in: the queue's, or its match key's.
local function waiting_set(base, key)
  if key and key ~= '' then return base .. ':k:' .. key end
  return base .. ':w'
end

local function finish_ticket(base, id, fields)
  local tkey = base .. ':t:' .. id
  local ticket = redis.call('HMGET', tkey, 'creator', 'key')
  redis.call('ZREM', waiting_set(base, ticket[2]), id)
  redis.call('ZREM', base .. ':dl', id)
  if ticket[1] then redis.call('SREM', base .. ':e:' .. ticket[1], id) end
  redis.call('HSET', tkey, unpack(fields))
  redis.call('PEXPIRE', tkey, TICKET_KEEP_MS)
end

-- Tickets whose give-up time has passed are cancelled.
local function sweep(base, now)
  local expired = redis.call('ZRANGEBYSCORE', base .. ':dl', '-inf', now, 'LIMIT', 0, 500)
  for _, id in ipairs(expired) do
    finish_ticket(base, id, {'status', 'Canceled', 'reason', 'Timeout'})
  end
end

local function form_match(queue, base, ids, now)
  local mid = queue .. '-' .. redis.call('INCR', base)
  local members = {}
  for i, id in ipairs(ids) do
    members[i] = redis.call('HGET', base .. ':t:' .. id, 'creator')
    finish_ticket(base, id, {'status', 'Matched', 'match', mid})
  end
  local mkey = base .. ':m:' .. mid
  redis.call('HSET', mkey, 'members', cjson.encode(members), 'created', now)
  redis.call('PEXPIRE', mkey, MATCH_KEEP_MS)
end

-- Forms every match the rule allows now; `use_fill` lets an open queue match
-- fewer than four players once the oldest ticket has waited long enough.
local function try_match(queue, rule, base, set, now, use_fill)
  local fill = tonumber(redis.call('HGET', 'gsconf:mm:{' .. queue .. '}', 'fillSeconds') or DEFAULT_FILL_SECONDS)
  for _ = 1, 100 do
    local ids = redis.call('ZRANGE', set, 0, rule.max - 1)
    local n = #ids
    if n < rule.min then return end
    if n < rule.max then
      if not (rule.open and use_fill and fill) then return end
      local oldest = tonumber(redis.call('HGET', base .. ':t:' .. ids[1], 'created'))
      if not oldest or now - oldest < fill * 1000 then return end
    end
    form_match(queue, base, ids, now)
  end
end

-- KEYS: queue; ARGV: queue, creator entity id, match key ("" for none), player
-- count, give-up seconds. Answers the ticket id.
local function mm_create(keys, args)
  local rule, err = check_mm_call(keys, args, 5)
  if not rule then return refuse(err) end
  local entity, key = args[2], args[3]
  if bad_id(entity) then return refuse('not a usable entity id') end
  if #key > MAX_ID or string.find(key, '%c') then return refuse('not a usable match key') end
  if rule.open and key ~= '' then return refuse('an open queue takes no match key') end
  if not rule.open and key == '' then return refuse('a friends queue needs a match key') end
  local count = tonumber(args[4])
  if not count or count ~= math.floor(count) or count < 1 or count > 6 then return refuse('a player count outside 1 to 6') end
  local give_up = tonumber(args[5])
  if not give_up or give_up ~= math.floor(give_up) or give_up < 1 or give_up > 3600 then
    return refuse('a give-up time outside 1 to 3600 s')
  end
  local base = keys[1]
  local now = now_ms()
  sweep(base, now)
  local mine = base .. ':e:' .. entity
  if redis.call('SCARD', mine) > 0 then return redis.error_reply('GSBUSY the player already waits in this queue') end
  local id = tostring(redis.call('INCR', base))
  local tkey = base .. ':t:' .. id
  redis.call('HSET', tkey, 'creator', entity, 'key', key, 'count', count, 'created', now,
    'deadline', now + give_up * 1000, 'status', 'WaitingForMatch')
  redis.call('PEXPIRE', tkey, give_up * 1000 + TICKET_KEEP_MS)
  local set = waiting_set(base, key)
  redis.call('ZADD', set, tonumber(id), id)
  redis.call('ZADD', base .. ':dl', now + give_up * 1000, id)
  redis.call('SADD', mine, id)
  redis.call('PEXPIRE', mine, give_up * 1000 + TICKET_KEEP_MS)
  try_match(args[1], rule, base, set, now, false)
  return id
end

-- KEYS: queue; ARGV: queue, ticket id. Answers {status, match id, cancellation reason}.
local function mm_get(keys, args)
  local rule, err = check_mm_call(keys, args, 2)
  if not rule then return refuse(err) end
  if not string.match(args[2], '^%d+$') or #args[2] > 20 then return refuse('not a ticket id') end
  local base = keys[1]
  local now = now_ms()
  sweep(base, now)
  if rule.open then try_match(args[1], rule, base, base .. ':w', now, true) end
  local ticket = redis.call('HMGET', base .. ':t:' .. args[2], 'status', 'match', 'reason')
  if not ticket[1] then return redis.error_reply('GSNOTICKET no such ticket') end
  return {ticket[1], ticket[2] or '', ticket[3] or ''}
end

-- KEYS: queue; ARGV: queue, match id. Answers the members' entity ids in ticket order.
local function mm_match(keys, args)
  local rule, err = check_mm_call(keys, args, 2)
  if not rule then return refuse(err) end
  if #args[2] > 64 or string.find(args[2], '[^%w_%-]') then return refuse('not a match id') end
  local members = redis.call('HGET', keys[1] .. ':m:' .. args[2], 'members')
  if not members then return redis.error_reply('GSNOMATCH no such match') end
  local list = cjson.decode(members)
  return list
end

-- KEYS: queue; ARGV: queue, entity id. Cancels every waiting ticket of the entity; answers how many.
local function mm_cancel_all(keys, args)
  local rule, err = check_mm_call(keys, args, 2)
  if not rule then return refuse(err) end
  if bad_id(args[2]) then return refuse('not a usable entity id') end
  local base = keys[1]
  local ids = redis.call('SMEMBERS', base .. ':e:' .. args[2])
  for _, id in ipairs(ids) do
    finish_ticket(base, id, {'status', 'Canceled', 'reason', 'Cancelled'})
  end
  return #ids
end

local function version(keys, args)
  return VERSION
end

redis.register_function{function_name = 'gs_version', callback = version, flags = {'no-writes'}}
redis.register_function('gs_doc_set', doc_set)
redis.register_function{function_name = 'gs_doc_get', callback = doc_get, flags = {'no-writes'}}
redis.register_function('gs_doc_delete', doc_delete)
redis.register_function('gs_presence_set', presence_set)
redis.register_function('gs_presence_on_disconnect', presence_on_disconnect)
redis.register_function('gs_presence_refresh', presence_refresh)
redis.register_function('gs_presence_offline', presence_offline)
redis.register_function('gs_presence_get', presence_get)
redis.register_function('gs_login', login)
redis.register_function{function_name = 'gs_account_info', callback = account_info, flags = {'no-writes'}}
redis.register_function{function_name = 'gs_user_data', callback = user_data, flags = {'no-writes'}}
redis.register_function{function_name = 'gs_title_data', callback = title_data, flags = {'no-writes'}}
redis.register_function('gs_mm_create', mm_create)
redis.register_function('gs_mm_get', mm_get)
redis.register_function{function_name = 'gs_mm_match', callback = mm_match, flags = {'no-writes'}}
redis.register_function('gs_mm_cancel_all', mm_cancel_all)
