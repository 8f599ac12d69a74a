/*
 * Looks up or lists a script's operations by running its describe() with a walk that records
 * operations and ignores fields; nothing is cached.
 */
#include "core/Script.h"

namespace dh {

Operation findOperation(Script& script, const std::string& name) {
  struct Finder final : OperationWalk {
    const std::string* want = nullptr;
    Operation found = nullptr;
    void operation(const char* n, Operation op) override {
      // The first declaration wins if a name is repeated.
      if (!found && *want == n) found = op;
    }
  } finder;
  finder.want = &name;
  script.describe(finder);
  return finder.found;
}

std::vector<std::string> operationNames(Script& script) {
  struct Lister final : OperationWalk {
    std::vector<std::string> names;
    void operation(const char* n, Operation) override { names.push_back(n); }
  } lister;
  script.describe(lister);
  return lister.names;
}

}  // namespace dh
