// Scene files are checked in full before anything is built; each fault names the file, the JSON
// path and what was expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/Builtins.h"
#include "engine/scene/SceneLibrary.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using engine::SceneError;
using engine::SceneLibrary;

// A throwaway data folder with the scenes and prefabs subfolders, deleted with everything in it
// when the object goes out of scope. The tests declare it before the game or library that reads
// it, so the folder outlives both. Copying one would let the first copy destroyed delete the
// folder under the other.
class TempData {
 public:
  TempData() {
    // The process id keeps simultaneous runs apart and the counter keeps the folders of one
    // process apart, as in dh-scenes-812-0 and dh-scenes-812-1.
    root = fs::temp_directory_path() /
           ("dh-scenes-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
  }
  ~TempData() { fs::remove_all(root); }
  // Writes one file below root; rel must lie in a folder that exists, since a stream creates none.
  // The stream is a temporary, so the file is closed when write returns.
  void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  fs::path root;
  static inline int counter = 0;
};

// One faulty scene and the part of the message that must name its fault. The error is matched as a
// substring, so a row can hold just the JSON path, or include Broken.json or part.json where it
// matters which of the two files gets the blame.
struct BrokenCase {
  const char* what;
  const char* scene;   // the scene file's text
  const char* prefab;  // prefabs/part.json, or null
  const char* error;   // a piece the message must hold
};

// Paths count array entries from zero: /objects/0/components/0/type is the type of the first
// component of the first object. Malformed text has no such path, so its row expects a position
// instead: the doubled comma stands on the third line, hence Broken.json:3: with the column left
// open. Keep a new row to a single fault, since a second one could be reported in its place.
const BrokenCase kBroken[] = {
    {"malformed JSON reports line and column",
     "{\n  \"objects\": [\n    {\"name\": \"A\",,}\n  ]\n}", nullptr, "Broken.json:3:"},
    {"unknown component type", R"({"objects":[{"name":"A","components":[{"type":"Teapot"}]}]})",
     nullptr, "/objects/0/components/0/type: unknown component type \"Teapot\""},
    {"unknown field of a built-in",
     R"({"objects":[{"name":"A","components":[{"type":"Light","colour":[1,1,1]}]}]})", nullptr,
     "/objects/0/components/0/colour: unknown field of Light"},
    {"unknown field of a script",
     R"({"objects":[{"name":"A","components":[{"type":"mouseLook","sensitivity":3}]}]})", nullptr,
     "/objects/0/components/0/sensitivity: unknown field of mouseLook"},
    {"wrong value type",
     R"({"objects":[{"name":"A","components":[{"type":"mouseLook","mouseSensitivity":"fast"}]}]})",
     nullptr, "/objects/0/components/0/mouseSensitivity: expected a number"},
    {"a vector of the wrong length", R"({"objects":[{"name":"A","position":[1,2]}]})", nullptr,
     "/objects/0/position: expected an array of 3 numbers"},
    {"missing reference target",
     R"({"objects":[{"name":"A","components":[{"type":"mouseLook","playerBody":"Nobody"}]}]})",
     nullptr, "/objects/0/components/0/playerBody: no object at \"Nobody\""},
    {"target without the needed component",
     R"({"objects":[{"name":"Lamp"},{"name":"A","components":[{"type":"CharacterControler","camAnimator":"Lamp"}]}]})",
     nullptr, "the object at \"Lamp\" has no Animator component"},
    {"unknown layer", R"({"objects":[{"name":"A","layer":"Nowhere"}]})", nullptr,
     "unknown layer \"Nowhere\""},
    {"an animation event calling an operation that does not exist",
     R"({"objects":[{"name":"A","components":[{"type":"Sleep"},{"type":"Animator","states":[{"events":[{"time":1,"call":"Sleep.snore"}]}]}]}]})",
     nullptr, "script class Sleep has no operation \"snore\""},
    {"a button whose target lacks the script",
     R"({"objects":[{"name":"A","components":[{"type":"Button","call":"Sleep.sleep"}]}]})", nullptr,
     "carries no Sleep script"},
    {"a fault inside a prefab names the prefab file", R"({"objects":[{"prefab":"part"}]})",
     R"({"root":{"name":"P","components":[{"type":"Light","kind":"laser"}]}})",
     "part.json: /root/components/0/kind: expected one of"},
    {"a prefab that includes itself", R"({"objects":[{"prefab":"part"}]})",
     R"({"root":{"name":"P","children":[{"prefab":"part"}]}})", "includes itself"},
    {"duplicate child names make paths ambiguous", R"({"objects":[{"name":"A"},{"name":"A"}]})",
     nullptr, "named \"A\""},
    {"an unknown object key", R"({"objects":[{"name":"A","postion":[0,0,0]}]})", nullptr,
     "/objects/0/postion: unknown object key"},
    // A required reference left empty: absent, "" or null, in the scene or in a prefab.
    {"a required reference left out",
     R"({"objects":[{"name":"A","components":[{"type":"mouseLook"}]}]})", nullptr,
     "Broken.json: /objects/0/components/0/playerBody: mouseLook on \"A\" leaves this required "
     "reference empty (expected the path of an object)"},
    {"a required reference set to an empty path",
     R"({"objects":[{"name":"A","components":[{"type":"mouseLook","playerBody":""}]}]})", nullptr,
     "/objects/0/components/0/playerBody: mouseLook on \"A\" leaves this required reference"},
    {"a required reference set to null",
     R"({"objects":[{"name":"A","components":[{"type":"mouseLook","playerBody":null}]}]})", nullptr,
     "/objects/0/components/0/playerBody: mouseLook on \"A\" leaves this required"},
    {"a prefab's reference that its instance leaves empty names the prefab and the instance",
     R"({"objects":[{"prefab":"part","name":"One"}]})",
     R"({"root":{"name":"P","children":[{"name":"Cam","components":[{"type":"mouseLook"}]}]}})",
     "part.json: /root/children/0/components/0/playerBody: mouseLook on \"One/Cam\""},
    {"an instance that empties a prefab's reference is named in the scene file",
     R"({"objects":[{"prefab":"part","name":"One",
         "overrides":{"Cam":{"set":{"mouseLook":{"playerBody":null}}}}}]})",
     R"({"root":{"name":"P","children":[{"name":"Cam","components":[
         {"type":"mouseLook","playerBody":"."}]}]}})",
     "Broken.json: /objects/0/overrides/Cam/set/mouseLook/playerBody: mouseLook on \"One/Cam\""},
    {"a camera reference names the component it needs",
     R"({"objects":[{"name":"A","components":[{"type":"IntensityValue"}]}]})", nullptr,
     "/objects/0/components/0/PPV: IntensityValue on \"A\" leaves this required reference empty "
     "(expected the path of an object with a Camera component)"},
    {"a navigation agent radius out of range", R"({"settings":{"navigation":{"agentRadius":0}}})",
     nullptr, "/settings/navigation/agentRadius: expected a number from 0.05 to 5"},
    {"a navigation setting that is not a number",
     R"({"settings":{"navigation":{"agentSlope":"steep"}}})", nullptr,
     "/settings/navigation/agentSlope: expected a number of degrees"},
    {"a climb as high as the agent",
     R"({"settings":{"navigation":{"agentHeight":1,"agentClimb":1}}})", nullptr,
     "/settings/navigation/agentClimb: expected a climb lower than the agent's height"},
    // The mesh kit's shapes: their sizes are bounded, so a file cannot ask for a mesh of
    // millions of triangles.
    {"a lathe of too few sides",
     R"({"objects":[{"name":"A","components":[{"type":"Mesh","primitive":"lathe","sides":2}]}]})",
     nullptr, "/objects/0/components/0/sides: expected a whole number from 3 to 48"},
    {"a bevel that is negative",
     R"({"objects":[{"name":"A","components":[{"type":"Mesh","primitive":"rounded","bevel":-1}]}]})",
     nullptr, "/objects/0/components/0/bevel: expected a number from 0 to 0.5"},
    {"a profile of one point",
     R"({"objects":[{"name":"A","components":[{"type":"Mesh","primitive":"lathe","profile":[[1,0]]}]}]})",
     nullptr, "/objects/0/components/0/profile: expected from 2 to 64 points of 2 numbers each"},
    {"an outline point with three numbers",
     R"({"objects":[{"name":"A","components":[{"type":"Mesh","outline":[[0,0],[1,0,0],[1,1]]}]}]})",
     nullptr, "/objects/0/components/0/outline/1: expected from 3 to 64 points of 2 numbers"},
    {"a path point far outside its object",
     R"({"objects":[{"name":"A","components":[{"type":"Mesh","path":[[0,0,0],[0,1e6,0]]}]}]})",
     nullptr,
     "/objects/0/components/0/path/1: expected from 2 to 64 points of 3 numbers each, within ±100"},
    {"a label's text too long to be a sign",
     R"({"objects":[{"name":"A","components":[{"type":"Mesh","primitive":"label","text":"This is not a sign, it is a letter"}]}]})",
     nullptr, "/objects/0/components/0/text: expected a text of at most 32 bytes"},
    {"an unknown navigation setting", R"({"settings":{"navigation":{"agentWidth":1}}})", nullptr,
     "/settings/navigation/agentWidth: unknown navigation setting"},
};

class BrokenSceneFiles : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSceneFiles, are_refused_with_a_clear_error_and_nothing_is_built) {
  const BrokenCase& c = GetParam();
  TempData data;
  data.write("scenes/Broken.json", c.scene);
  if (c.prefab) data.write("prefabs/part.json", c.prefab);
  test::TestGame g;
  g.useData(data.root.string());
  // A witness for the old scene: it must still be found after the load has failed, which is why
  // the rows go through a whole game and not the library alone.
  g.object("Before");
  // The message is needed, not just the throw, so the catch is written out. An exception of
  // another type passes through and googletest fails the row.
  try {
    g.load("Broken");
    FAIL() << c.what << ": no error";
  } catch (const SceneError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find(c.error), std::string::npos) << c.what << "\n  got: " << msg;
    // The root folder is looked for as well, so the message must carry the full path and not only
    // the file's name.
    EXPECT_NE(msg.find(data.root.string()), std::string::npos) << "names the file: " << msg;
  }
  EXPECT_NE(g.world().find("Before"), nullptr) << "the old scene stays when the new one fails";
}

// googletest takes only letters, digits and underscores in these names and rejects duplicates, so
// each row needs a description of its own.
INSTANTIATE_TEST_SUITE_P(Table, BrokenSceneFiles, ::testing::ValuesIn(kBroken),
                         [](const auto& i) { return dh::test::caseName(i.param.what); });

// Eighty arrays inside the top object lie well past the limit. validate is called on a library
// built straight on the folder, with no scene loaded.
TEST(SceneFiles, nesting_deeper_than_the_limit_is_refused) {
  TempData data;
  std::string deep;
  for (int i = 0; i < 80; ++i) deep += "[";
  for (int i = 0; i < 80; ++i) deep += "]";
  data.write("scenes/Deep.json", "{\"objects\": " + deep + "}");
  test::TestGame g;
  SceneLibrary lib(g.game().registry(), data.root.string());
  EXPECT_THROW(lib.validate("Deep"), SceneError);
}

// `[[…[inner]…]]`, `count` arrays deep.
std::string arrays(int count, const std::string& inner = "1") {
  // arrays(3) gives [[[1]]], and a count of 0 gives inner alone. A negative count would turn into
  // a huge length and throw.
  return std::string(count, '[') + inner + std::string(count, ']');
}
// `{"objects": [[…[1]…]]}`: the value sits `count + 1` levels deep.
std::string nestedScene(int count, const std::string& inner = "1") {
  // With a count of 2 the text is {"objects": [[1]]}, where three containers enclose the 1. An
  // empty inner leaves the innermost array empty.
  return "{\"objects\": " + arrays(count, inner) + "}";
}

// With the limit at 64, 63 arrays and the object around them put the value exactly at the limit,
// and 64 arrays put it one past. With an empty inner, the same 64 arrays hold no value that deep.
// The string rows have the object, one array and 63 more, again 65 levels. Taking the escaped
// quote for the string's end, or the second backslash for the start of an escape, would hide the
// brackets that follow as string text.
TEST(SceneFiles, the_nesting_limit_holds_at_its_edge_and_past_strings_with_escapes) {
  const int limit = SceneLibrary::kMaxDepth;
  struct Case {
    const char* what;
    std::string text;
    bool tooDeep;
  } cases[] = {
      {"a value at the limit", nestedScene(limit - 1), false},
      {"a value one level past it", nestedScene(limit), true},
      {"an empty array one level past it", nestedScene(limit, ""), false},
      {"past it after a string holding an escaped quote",
       nestedScene(1, R"("a\"b", )" + arrays(limit - 1)), true},
      {"past it after a string that ends in a backslash",
       nestedScene(1, R"("a\\", )" + arrays(limit - 1)), true},
  };
  for (auto& c : cases) {
    TempData data;
    data.write("scenes/Deep.json", c.text);
    test::TestGame g;
    SceneLibrary lib(g.game().registry(), data.root.string());
    // Rows within the limit are still expected to fail, because the entry in objects is an array
    // and not an object. Only the message tells the two faults apart, so a bare check for a throw
    // would prove nothing.
    try {
      lib.validate("Deep");
      FAIL() << c.what << ": no error";
    } catch (const SceneError& e) {
      const std::string msg = e.what();
      EXPECT_EQ(msg.find("nested deeper than 64 levels") != std::string::npos, c.tooDeep)
          << c.what << "\n  got: " << msg;
    }
  }
}

TEST(SceneFiles, prefab_references_start_at_the_prefab_root_and_overrides_at_the_scene_root) {
  TempData data;
  data.write("prefabs/part.json", R"({"root":{"name":"P","children":[{"name":"Cam",
      "components":[{"type":"mouseLook","playerBody":".","horiRotHelper":"Cam"}]}]}})");
  // The prefab is used twice. In One both paths count from the instance: "." is One and "Cam" is
  // One/Cam. In Two the scene replaces playerBody, and "Body" there counts from the scene root.
  data.write("scenes/S.json", R"({"objects":[{"name":"Body"},
      {"prefab":"part","name":"One"},
      {"prefab":"part","name":"Two","overrides":{"Cam":{"set":{"mouseLook":{"playerBody":"Body"}}}}}]})");
  test::TestGame g;
  g.useData(data.root.string());
  g.load("S");
  // refsOf below follows find without a null check, so a missing object has to stop the test here.
  ASSERT_NE(g.world().find("One/Cam"), nullptr);
  ASSERT_NE(g.world().find("Two/Cam"), nullptr);
  // Setting one reference from the scene leaves the prefab's other references prefab-relative.
  struct Peek final : OperationWalk {
    std::map<std::string, SceneObject*> refs;
    using OperationWalk::field;
    // Only references that can be viewed as a SceneObject are recorded, under their field name.
    void reference(const char* n, const RefField& r, bool) override {
      if (auto* o = r.as<SceneObject>()) refs[n] = o->get();
    }
    void operation(const char*, Operation) override {}
  };
  auto refsOf = [&](const char* path) {
    Peek p;
    g.world().find(path)->script("mouseLook")->describe(p);
    return p.refs;
  };
  // Indexing the map for a field the walk did not report gives null, so a renamed field fails here
  // instead of crashing.
  EXPECT_EQ(refsOf("One/Cam")["playerBody"], g.world().find("One"));
  EXPECT_EQ(refsOf("Two/Cam")["playerBody"], g.world().find("Body"));
  EXPECT_EQ(refsOf("Two/Cam")["horiRotHelper"], g.world().find("Two/Cam"));
}

TEST(SceneFiles, a_reference_its_script_marks_optional_may_be_left_empty) {
  TempData data;
  // The required references have to be filled, since a single empty one would refuse the scene.
  // Prompt and Sound stand after Door in the list, so a path may point to an object further down.
  data.write("scenes/S.json", R"({"objects":[{"name":"Body"},
      {"name":"Cam","components":[{"type":"mouseLook","playerBody":"Body","horiRotHelper":null}]},
      {"name":"Door","components":[{"type":"DoorWCManager","E_UiLocked":"Prompt",
        "DoorAnimator":"Prompt","OpenDoorSound":"Sound","LockedDoorSound":"Sound",
        "BlackImage":"Body","punchSound":"Sound"}]},
      {"name":"Prompt","components":[{"type":"Animator"}]},
      {"name":"Sound","components":[{"type":"SoundSource"}]}]})");
  test::TestGame g;
  g.useData(data.root.string());
  EXPECT_NO_THROW(g.load("S"));  // horiRotHelper set to null, Druboy absent
}

TEST(SceneFiles, an_empty_required_reference_is_reported_after_the_other_faults_of_the_scene) {
  TempData data;
  // The empty playerBody comes first in the file and the unknown field second, so a check that
  // stopped at the first fault in file order would name object 0.
  data.write("scenes/S.json", R"({"objects":[{"name":"A","components":[{"type":"mouseLook"}]},
      {"name":"B","components":[{"type":"Light","colour":[1,1,1]}]}]})");
  test::TestGame g;
  SceneLibrary lib(g.game().registry(), data.root.string());
  try {
    lib.validate("S");
    FAIL() << "no error";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("/objects/1/components/0/colour"), std::string::npos)
        << e.what();
  }
}

TEST(SceneFiles, every_scene_in_the_data_folders_loads) {
  for (const char* dir : {DH_TEST_DATA, DH_TEST_DATA "/../../data"}) {
    // One game loads every scene of a folder in turn, so each load after the first also has to
    // replace a scene already there.
    test::TestGame g;
    g.useData(dir);
    auto* lib = g.game().sceneLibrary();
    for (auto& name : lib->sceneNames()) {
      SCOPED_TRACE(std::string(dir) + ": " + name);
      EXPECT_NO_THROW(g.load(name));
      // What a prompt reads must be there: a trigger to stand in and, for a lock, a true/false
      // flag of that name (a misspelt one would leave the door saying "Open" for ever).
      auto flags = listFlags(g.flags());
      for (engine::Object* o : g.world().allObjects()) {
        // An object can carry several components of one type, so the steps are looked for one by
        // one. An empty flag means the step reads none.
        for (const auto& c : o->components()) {
          const auto* step = dynamic_cast<const engine::ObjectiveStep*>(c.get());
          if (!step) continue;
          EXPECT_TRUE(step->flag.empty() || findFlag(flags, step->flag))
              << o->name() << ": the objective \"" << step->text << "\" reads no flag "
              << step->flag;
        }
        const auto* role = o->component<engine::InteractionRole>();
        if (!role) continue;
        const auto* volume = o->component<engine::ColliderComponent>();
        EXPECT_TRUE(volume && volume->isTrigger) << o->name() << " has no trigger to stand in";
        if (role->lockedFlag.empty()) continue;
        const FlagRef* f = findFlag(flags, role->lockedFlag);
        EXPECT_TRUE(f && std::holds_alternative<bool*>(f->value))
            << o->name() << ": no true/false flag " << role->lockedFlag;
      }
      // Runs the scene for a few frames too, so a fault that shows only when it updates is met
      // here.
      g.frames(3);
    }
  }
}

}  // namespace
}  // namespace dh

namespace dh {
namespace {

// The request is carried out by the frame that follows, so the failure is read from loadError and
// not caught as an exception. Broken has a faulty file and Missing has none; Here must survive
// both in turn, and the message must name the scene asked for last.
TEST(SceneFiles, a_requested_scene_that_cannot_be_built_leaves_the_current_one_running) {
  TempData data;
  data.write("scenes/Here.json", R"({"objects":[{"name":"Stay"}]})");
  data.write("scenes/Broken.json",
             R"({"objects":[{"name":"A","components":[{"type":"Teapot"}]}]})");
  test::TestGame g;
  g.useData(data.root.string());
  g.load("Here");
  for (const char* name : {"Broken", "Missing"}) {
    g.game().loadScene(name);
    g.frame();
    EXPECT_EQ(g.game().sceneName(), "Here") << name;
    EXPECT_NE(g.world().find("Stay"), nullptr) << name;
    EXPECT_NE(g.game().loadError().find(name), std::string::npos) << g.game().loadError();
  }
}

}  // namespace
}  // namespace dh
