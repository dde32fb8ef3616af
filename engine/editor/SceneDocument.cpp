/*
 * Holds a scene as a history of whole texts and changes it by editing a parsed copy. An edit
 * parses the current text, alters the tree and passes the dump to Take, which formats it, builds
 * it on trial and only then appends it to the history. Undo and redo move an index through those
 * texts. Queries read a parsed cache tied to the revision counter, so code that changes the
 * current text must also raise that counter. Open comes first, since it sets the paths and the
 * first text that the rest work on.
 */
#include "engine/editor/SceneDocument.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/data/Assets.h"
#include "engine/data/JsonLayout.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Bad text comes back as a discarded value, not as an exception, so callers only have to test the
// result.
bool Parse(std::string_view text, Json& out, std::string& error) {
  out = Json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    error = "not JSON";
    return false;
  }
  return true;
}

// The json_pointer constructor throws on malformed text such as "objects/3", which lacks the
// leading slash. An empty text is valid and means the whole document.
bool PointerOf(std::string_view text, Json::json_pointer& out, std::string& error) {
  try {
    out = Json::json_pointer(std::string(text));
    return true;
  } catch (const Json::exception& e) {
    error = std::string(text) + ": " + e.what();
    return false;
  }
}

// The name an entry goes by: its own, else the last part of its template path
// ("templates/level/Token" gives "Token"), else a fixed word. A path without a slash is used
// whole, because npos + 1 wraps to 0.
std::string EntryName(const Json& entry) {
  if (entry.contains("name") && entry["name"].is_string()) return entry["name"].get<std::string>();
  if (entry.contains("template") && entry["template"].is_string()) {
    const std::string path = entry["template"].get<std::string>();
    return path.substr(path.find_last_of('/') + 1);
  }
  return "GameObject";
}

// "Rock", "Rock (2)", "Rock (3)" ...: the first name no sibling has, so paths stay unambiguous.
std::string UniqueName(const Json& siblings, const std::string& wanted) {
  std::set<std::string> taken;
  for (const Json& s : siblings) taken.insert(EntryName(s));
  if (!taken.count(wanted)) return wanted;
  std::string base = wanted;
  // Drops an existing suffix so that copying "Rock (2)" gives "Rock (3)" and not "Rock (2) (2)".
  // What stands in the brackets is not examined: a taken "Door (left)" becomes "Door (2)".
  if (const size_t open = base.rfind(" ("); open != std::string::npos && base.back() == ')')
    base = base.substr(0, open);
  for (int n = 2;; ++n) {
    std::string name = base + " (" + std::to_string(n) + ")";
    if (!taken.count(name)) return name;
  }
}

// A copy must not share its original's IDs: what the save keeps for one would count for both.
void RenewUniqueIds(Json& entry, const std::string& type, const std::string& field) {
  // No type is set until SetUniqueIdComponent is called, and then copies keep their components as
  // they are.
  if (type.empty()) return;
  if (entry.contains("components") && entry["components"].is_array())
    for (Json& c : entry["components"])
      if (c.is_object() && c.value("type", "") == type) c[field] = NewGuidText();
  if (entry.contains("children") && entry["children"].is_array())
    for (Json& child : entry["children"]) RenewUniqueIds(child, type, field);
}

// Adds a parent before its children, so "/objects/0" at depth 0 is followed by
// "/objects/0/children/0" at depth 1, and then by "/objects/1".
void CollectEntries(const Json& list, const std::string& at, int depth, std::vector<SceneDocument::Entry>& out) {
  if (!list.is_array()) return;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string pointer = at + "/" + std::to_string(i);
    out.push_back({pointer, EntryName(list[i]), depth});
    if (list[i].is_object() && list[i].contains("children"))
      CollectEntries(list[i]["children"], pointer + "/children", depth + 1, out);
  }
}

// The array an entry pointer indexes into and the index: "/objects/2/children/1" -> ("/objects/2/children", 1).
bool SplitEntryPointer(const std::string& pointer, std::string& array, size_t& index) {
  const size_t slash = pointer.rfind('/');
  // Refuses a pointer with nothing after its last slash, as there is no index to read.
  if (slash == std::string::npos || slash + 1 >= pointer.size()) return false;
  array = pointer.substr(0, slash);
  try {
    index = std::stoul(pointer.substr(slash + 1));
  } catch (...) {
    return false;
  }
  return true;
}

Json Vec3Json(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// The list that holds the entry at `entry`, with the entry's index in it; null (and `error`) when
// there is no such entry.
Json* ListOf(Json& doc, const std::string& entry, std::string& array, size_t& index, std::string& error) {
  Json::json_pointer at;
  // The checks run in this order because a non-const doc[at] would create a missing place;
  // contains() has to rule that out first.
  if (!SplitEntryPointer(entry, array, index) || !PointerOf(array, at, error) || !doc.contains(at) ||
      !doc[at].is_array() || index >= doc[at].size()) {
    error = entry + ": no such entry";
    return nullptr;
  }
  // Points into `doc` itself, so callers edit the tree through it and must look it up again after
  // changing a list further up.
  return &doc[at];
}

// Later entries first (and deeper ones before their parents), so the pointers of the others stay
// valid while the list changes.
std::vector<std::string> LastFirst(const std::vector<std::string>& entries) {
  std::vector<std::string> order(entries.begin(), entries.end());
  std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
    std::string aa, ba;
    size_t ai = 0, bi = 0;
    SplitEntryPointer(a, aa, ai);
    SplitEntryPointer(b, ba, bi);
    return aa == ba ? ai > bi : a.size() > b.size();
  });
  return order;
}

}  // namespace

bool SceneDocument::Open(const std::string& sceneName, std::string_view newSceneText, std::string& error) {
  if (!Assets::IsValidPath("scenes/" + sceneName)) {
    error = "\"" + sceneName + "\" is not a scene name";
    return false;
  }
  sceneName_ = sceneName;
  assetPath_ = "scenes/" + sceneName + ".json";
  path_ = Paths::Join(Assets::Root(), assetPath_);
  std::string text;
  if (std::optional<std::string> disk = Files::ReadAll(path_)) {
    text = std::move(*disk);
    fileExists_ = true;
  } else if (Files::Exists(path_) || newSceneText.empty()) {
    // A file that is there but cannot be read is an error even with a new scene's text at hand, so
    // it is not taken for a missing one.
    error = path_ + ": cannot be read";
    return false;
  } else {
    text = std::string(newSceneText);
    fileExists_ = false;
  }
  std::vector<GameObject*> created;
  // Builds the scene before the history is replaced, so a text the loader refuses does not become
  // the open document.
  if (!SceneLoader::BuildSceneFromText(text, assetPath_, created, error)) return false;
  SceneLoader::DestroyBuilt(created);
  // The history restarts with a single text, so undo cannot go back beyond what was opened.
  history_.assign(1, text);
  at_ = 0;
  ++revision_;
  // A new scene has no saved text, so it counts as unsaved from the start.
  savedText_ = fileExists_ ? text : std::string();
  return true;
}

// Parses the text again only when the revision has moved on since the last parse. Entries and
// values are dropped together with the tree they came from.
void SceneDocument::Refresh() const {
  if (cachedFor_ == revision_ && parsed_) return;
  cachedFor_ = revision_;
  auto doc = std::make_shared<Json>();
  std::string error;
  if (!Parse(Text(), *doc, error)) *doc = Json::object();
  entries_.clear();
  if (doc->contains("objects")) CollectEntries((*doc)["objects"], "/objects", 0, entries_);
  values_.clear();
  // The pointer's type is void, but the shared_ptr still destroys a Json, as it was made as one.
  // The casts back to Json in this file rely on this being the one place that sets it.
  parsed_ = std::move(doc);
}

std::string SceneDocument::Value(std::string_view pointer) const {
  Refresh();
  if (auto it = values_.find(pointer); it != values_.end()) return it->second;
  const Json& doc = *static_cast<const Json*>(parsed_.get());
  std::string error, value;
  Json::json_pointer at;
  // A malformed pointer and a missing place both leave the value empty; a JSON empty string
  // differs, as it is dumped with its quotes.
  if (PointerOf(pointer, at, error) && doc.contains(at)) value = doc[at].dump();
  // Misses are kept as well, so asking again for something absent costs one map lookup.
  values_.emplace(std::string(pointer), value);
  return value;
}

std::string SceneDocument::TextWith(std::string_view pointer, std::string_view json) const {
  Refresh();
  Json doc = *static_cast<const Json*>(parsed_.get());
  std::string error;
  Json::json_pointer at;
  Json value = Json::parse(json, nullptr, false);
  // An empty pointer would replace the whole document and is refused; the last key may be missing,
  // but its parent must exist.
  if (value.is_discarded() || !PointerOf(pointer, at, error) || at.empty() || !doc.contains(at.parent_pointer()))
    return Text();
  doc[at] = std::move(value);
  return doc.dump();
}

std::vector<SceneDocument::Entry> SceneDocument::Entries() const {
  Refresh();
  return entries_;
}

std::string SceneDocument::OverrideEntry(const std::string& instance, const std::string& path,
                                         std::vector<std::pair<std::string, std::string>>& values) const {
  const std::string listPointer = instance + "/overrides";
  // An earlier call may have put a new list into `values` that the document does not have yet.
  // That list wins, or its added entries would be lost.
  auto pending =
      std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == listPointer; });
  Json list = Json::parse(pending != values.end() ? pending->second : Value(listPointer), nullptr, false);
  if (!list.is_array()) list = Json::array();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].is_object() && list[i].value("object", "") == path)
      return listPointer + "/" + std::to_string(i);
  // With one override in place, the new entry for "/objects/3" gets the pointer
  // "/objects/3/overrides/1".
  list.push_back(Json{{"object", path}});
  // A waiting list change is rewritten where it stands. Otherwise it goes to the front, because
  // SetValues applies the pairs in order and the list must exist before values are set inside it.
  if (pending != values.end())
    pending->second = list.dump();
  else
    values.insert(values.begin(), {listPointer, list.dump()});
  return listPointer + "/" + std::to_string(list.size() - 1);
}

// The common end of the edits. Parsing, formatting and the trial build come before the history is
// touched, so a failure in one of them leaves the text, the undo steps and the redo steps as they
// were.
bool SceneDocument::Take(std::string text, std::string& error) {
  Json doc;
  if (!Parse(text, doc, error)) return false;
  std::string formatted;
  if (!FormatJsonText(doc.dump(), assetPath_, formatted, error)) return false;
  std::vector<GameObject*> created;
  if (!SceneLoader::BuildSceneFromText(formatted, assetPath_, created, error)) return false;
  SceneLoader::DestroyBuilt(created);
  // Compared after formatting, so an edit that changes nothing succeeds without adding an undo
  // step.
  if (formatted == Text()) return true;
  // Drops the texts that redo could have reached. With five texts and at_ at 2, three are kept,
  // the new one becomes the fourth and at_ moves to 3.
  history_.resize(at_ + 1);
  history_.push_back(std::move(formatted));
  ++at_;
  ++revision_;
  return true;
}

bool SceneDocument::SetValue(std::string_view pointer, std::string_view json, std::string& error) {
  return SetValues({{std::string(pointer), std::string(json)}}, error);
}

// Applies the pairs in order to one tree, so a later pair may point into something an earlier one
// added. A bad pair returns before Take, and the pairs already applied go away with the local
// tree.
bool SceneDocument::SetValues(const std::vector<std::pair<std::string, std::string>>& values,
                              std::string& error) {
  Json doc;
  if (!Parse(Text(), doc, error)) return false;
  for (const auto& [pointer, json] : values) {
    Json::json_pointer at;
    if (!PointerOf(pointer, at, error)) return false;
    Json value = Json::parse(json, nullptr, false);
    if (value.is_discarded()) {
      error = pointer + ": \"" + json + "\" is not a JSON value";
      return false;
    }
    // The last part may name a key that does not exist yet, which the assignment below creates; a
    // missing parent is an error.
    if (at.empty() || !doc.contains(at.parent_pointer())) {
      error = pointer + ": no such place in " + assetPath_;
      return false;
    }
    doc[at] = std::move(value);
  }
  return Take(doc.dump(), error);
}

bool SceneDocument::Remove(const std::vector<std::string>& entries, std::string& error) {
  Json doc;
  if (!Parse(Text(), doc, error)) return false;
  for (const std::string& entry : LastFirst(entries)) {
    std::string array;
    size_t index = 0;
    // Looked up anew for each entry, since the erasures before it have changed the tree.
    Json* list = ListOf(doc, entry, array, index, error);
    if (!list) return false;
    list->erase(index);
  }
  return Take(doc.dump(), error);
}

bool SceneDocument::Duplicate(const std::vector<std::string>& entries, std::vector<std::string>& copies,
                              std::string& error) {
  Json doc;
  if (!Parse(Text(), doc, error)) return false;
  copies.clear();
  // Each copy goes right after its original, the last entry first; a copy put in before copies
  // already made in the same list moves their pointers on by one.
  for (const std::string& entry : LastFirst(entries)) {
    std::string array;
    size_t index = 0;
    Json* list = ListOf(doc, entry, array, index, error);
    if (!list) return false;
    // Taken by value, because the insert below shifts the elements of the list.
    Json copy = (*list)[index];
    copy["name"] = UniqueName(*list, EntryName(copy));
    RenewUniqueIds(copy, idType_, idField_);
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(copy));
    // For "/objects/1" and "/objects/3", the copy of 3 is made first, at 4. The copy of 1 then
    // goes to 2 and pushes the earlier copy on to 5.
    for (std::string& made : copies) {
      std::string madeArray;
      size_t madeIndex = 0;
      if (SplitEntryPointer(made, madeArray, madeIndex) && madeArray == array && madeIndex > index)
        made = array + "/" + std::to_string(madeIndex + 1);
    }
    copies.push_back(array + "/" + std::to_string(index + 1));
  }
  // The copies were made from the back, so "/objects/5", "/objects/2" is turned into "/objects/2",
  // "/objects/5".
  std::reverse(copies.begin(), copies.end());
  return Take(doc.dump(), error);
}

bool SceneDocument::AddFromTemplate(const std::string& templatePath, Vec3 position, std::string& added,
                                    std::string& error) {
  Json doc;
  if (!Parse(Text(), doc, error)) return false;
  std::string reason;
  if (!SceneLoader::TemplateRootHas(templatePath, "", reason)) {
    error = reason;
    return false;
  }
  // Indexing creates a null member when the scene has no "objects" yet; the next line turns it
  // into an empty list.
  Json& objects = doc["objects"];
  if (!objects.is_array()) objects = Json::array();
  Json entry = Json::object();
  entry["name"] = UniqueName(objects, templatePath.substr(templatePath.find_last_of('/') + 1));
  entry["template"] = templatePath;
  entry["position"] = Vec3Json(position);
  // The new ID is written into the scene's own entry, so two objects from one template do not
  // share it. This is skipped when no ID type is set or the template's root lacks it.
  if (!idType_.empty() && SceneLoader::TemplateRootHas(templatePath, idType_, reason))
    entry["components"] = Json::array({Json{{"type", idType_}, {idField_, NewGuidText()}}});
  objects.push_back(std::move(entry));
  added = "/objects/" + std::to_string(objects.size() - 1);
  return Take(doc.dump(), error);
}

bool SceneDocument::Reparent(const std::string& entry, const std::string& newParent, Vec3 localPosition,
                             std::string& moved, std::string& error) {
  // The added slash keeps "/objects/12" from being taken for something below "/objects/1".
  if (newParent == entry || newParent.rfind(entry + "/", 0) == 0) {
    error = "an object cannot go under itself";
    return false;
  }
  Json doc;
  if (!Parse(Text(), doc, error)) return false;
  std::string array;
  size_t index = 0;
  Json* from = ListOf(doc, entry, array, index, error);
  Json::json_pointer parent;
  if (!from) return false;
  // An empty parent means the top level and skips the existence check.
  if (!PointerOf(newParent, parent, error) || (!newParent.empty() && !doc.contains(parent))) {
    error = newParent + ": no such entry";
    return false;
  }
  // Copied out before the erase below, which would destroy it.
  Json item = (*from)[index];
  item["position"] = Vec3Json(localPosition);
  // The target's pointer is taken before the removal shifts it, and mended after.
  std::string target = newParent.empty() ? "/objects" : newParent + "/children";
  // Only a target that runs through the list losing the entry can shift. Moving "/objects/1" under
  // "/objects/4" reads i as 4, which is above 1, so the target becomes "/objects/3/children".
  if (target.size() > array.size() && target.rfind(array + "/", 0) == 0) {
    const size_t end = target.find('/', array.size() + 1);
    const size_t i = std::stoul(target.substr(array.size() + 1, end - array.size() - 1));
    if (i > index) target = array + "/" + std::to_string(i - 1) + target.substr(end);
  }
  from->erase(index);
  Json::json_pointer to;
  if (!PointerOf(target, to, error)) return false;
  // A parent without children gets a null member here, which then becomes an empty list.
  Json& list = doc[to];
  if (!list.is_array()) list = Json::array();
  // Chosen after the erase, so an entry that stays in the same list does not clash with its own
  // old name.
  item["name"] = UniqueName(list, EntryName(item));
  list.push_back(std::move(item));
  moved = target + "/" + std::to_string(list.size() - 1);
  return Take(doc.dump(), error);
}

bool SceneDocument::Undo() {
  if (!CanUndo()) return false;
  --at_;
  // The revision goes up on an undo too. If it went back, the cache could take a different text
  // with the same number for the one it had parsed.
  ++revision_;
  return true;
}

bool SceneDocument::Redo() {
  if (!CanRedo()) return false;
  ++at_;
  ++revision_;
  return true;
}

SceneDocument::SaveResult SceneDocument::Save(bool overwriteChangedFile, std::string& error) {
  const std::optional<std::string> disk = Files::ReadAll(path_);
  // A file that has been deleted also counts as changed, since an empty optional differs from any
  // text. For a scene without a file, one that has appeared in the meantime counts.
  const bool changedOnDisk = fileExists_ ? disk != savedText_ : disk.has_value();
  if (changedOnDisk && !overwriteChangedFile) {
    error = path_ + " changed on disk since it was opened";
    return SaveResult::ChangedOnDisk;
  }
  // A forced save over a changed file does not stop here, even when the document itself has no
  // changes.
  if (!changedOnDisk && !Unsaved() && fileExists_) return SaveResult::Saved;
  std::string out;
  if (!SceneWriter::Rewrite(Text(), assetPath_, out, error)) return SaveResult::Failed;
  const WriteResult written = Files::WriteAll(path_, out);
  if (!written) {
    error = path_ + ": " + written.error;
    return SaveResult::Failed;
  }
  savedText_ = out;
  fileExists_ = true;
  // The file's text is the document's from now on, so a later undo back here reads as saved.
  if (out != Text()) {
    // Replaces the current step in place, so the steps on both sides of it stay reachable. The
    // revision still goes up because the text is different.
    history_[at_] = out;
    ++revision_;
  }
  return SaveResult::Saved;
}

}  // namespace engine
