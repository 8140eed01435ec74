#include "batch/ShardRecord.h"

#include <cstdint>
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
  ShardRecord& r = parsed.record;
  try {
    r.shard = json.at("shard").get<int>();
    r.shards = json.at("shards").get<int>();
    r.chosenBy = json.value("chosen_by", "");
    r.list = json.value("list", "");
    r.listRows = json.at("list_rows").get<std::size_t>();
    r.listFingerprint = json.at("list_fingerprint").get<std::string>();
    r.ownName = json.at("own_name").get<std::string>();
    r.version = json.value("version", "");
  } catch (const Json::exception&) {
    parsed.problem = "it lacks the shard, the list or the own name";
    return parsed;
  }
  if (r.shards < 1 || r.shard < 1 || r.shard > r.shards) parsed.problem = "its shard is no K of N";
  return parsed;
}

}  // namespace lumora
