#pragma once
// A resource can be named by its path below assets/resources or by its file
// name alone; the resource cache keys on the name asked for. Render
// resources that must be one shared instance a file (materials, meshes)
// load under the path form.
#include <string>
#include <string_view>

namespace eng {

// The path form of a resource name ("materials/Floor" for "Floor"), or the
// name as given when no file has it.
std::string CanonicalResourceName(std::string_view name);

} // namespace eng
