#include "batch/ShardRecord.h"

#include <cstdint>
#include <optional>
#include <nlohmann/json.hpp>

namespace lumora {

namespace {

using Json = nlohmann::json;

// FNV-1a over the bytes: a fingerprint to tell lists apart, not a secret.
class Fingerprint {
 public:
  void add(std::string_view bytes) {
    for (const char c : bytes) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  }
  std::string hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int k = 0; k < 16; ++k) text[15 - k] = kDigits[(hash_ >> (4 * k)) & 0xF];
    return text;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325u;
};

constexpr std::int64_t kMostShards = 999999;      // as --shard K/N takes them
constexpr std::int64_t kMostRows = 1000000000;    // far past any list a reader takes

// A whole number from 0 to `most` under `key`, or none: no float, nothing
// that would not fit.
std::optional<std::int64_t> wholeNumber(const Json& json, const char* key, std::int64_t most) {
  const auto found = json.find(key);
  if (found == json.end() || !found->is_number_integer()) return std::nullopt;
  if (found->is_number_unsigned()) {
    const std::uint64_t value = found->get<std::uint64_t>();
    return value <= static_cast<std::uint64_t>(most) ? std::optional<std::int64_t>(static_cast<std::int64_t>(value))
                                                     : std::nullopt;
  }
  const std::int64_t value = found->get<std::int64_t>();
  return value >= 0 && value <= most ? std::optional<std::int64_t>(value) : std::nullopt;
}

}  // namespace

std::string listFingerprint(const std::vector<Contact>& contacts) {
  Fingerprint fingerprint;
  for (const Contact& c : contacts) {
    // The name's length first, so that no two different rows run together alike.
    fingerprint.add(std::to_string(c.name.size()) + ":" + c.name);
    fingerprint.add(std::to_string(c.address.size()) + ":" + c.address);
  }
  return fingerprint.hex();
}

std::string shardRecordFileName(int shard, int shards) {
  if (shards == 1) return "results.json";
  return "results-" + std::to_string(shard) + "-of-" + std::to_string(shards) + ".json";
}

std::string shardRecordJson(const ShardRecord& r) {
  const Json json = {{"shard", r.shard},       {"shards", r.shards},   {"chosen_by", r.chosenBy},
                     {"list", r.list},         {"list_rows", r.listRows}, {"list_fingerprint", r.listFingerprint},
                     {"own_name", r.ownName},  {"version", r.version}};
  // Bytes of a name that are no UTF-8 become U+FFFD, alike in every shard.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

ParsedShardRecord parseShardRecord(std::string_view text) {
  ParsedShardRecord parsed;
  if (text.size() > kMostShardRecordBytes) {
    parsed.problem = "it is larger than a shard's record";
    return parsed;
  }
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    parsed.problem = "it is no JSON object";
    return parsed;
  }
  const std::optional<std::int64_t> shard = wholeNumber(json, "shard", kMostShards);
  const std::optional<std::int64_t> shards = wholeNumber(json, "shards", kMostShards);
  const std::optional<std::int64_t> listRows = wholeNumber(json, "list_rows", kMostRows);
  if (!shard || !shards || !listRows || *shard < 1 || *shard > *shards) {
    parsed.problem = "its shard is no K of N, or its list has no number of rows";
    return parsed;
  }
  ShardRecord& r = parsed.record;
  r.shard = static_cast<int>(*shard);
  r.shards = static_cast<int>(*shards);
  r.listRows = static_cast<std::size_t>(*listRows);
  try {
    r.chosenBy = json.value("chosen_by", "");
    r.list = json.value("list", "");
    r.listFingerprint = json.at("list_fingerprint").get<std::string>();
    r.ownName = json.at("own_name").get<std::string>();
    r.version = json.value("version", "");
  } catch (const Json::exception&) {
    parsed.problem = "it lacks the list or the own name";
  }
  return parsed;
}

}  // namespace lumora
