#pragma once

#include <functional>
#include <memory>

// Further engines for connection texts the two built-in ones do not serve (the readers of
// outside files). A factory answers null for a text that is not its own. Not for the program.
namespace ado {

class Driver;
struct ConnectionInfo;

using EngineFactory = std::function<std::unique_ptr<Driver>(const ConnectionInfo &)>;
void addEngine(EngineFactory factory);
// The first registered engine that takes the text, or null.
std::unique_ptr<Driver> engineFor(const ConnectionInfo &cinfo);

} // namespace ado
