#pragma once
// A canonical text of a tree for comparisons: one line per node with its kind,
// name, value (escaped), CDATA mark and attributes; also checks every link.
#include <string>

#include "xml/XML.h"

namespace xmltest {

// Lines "depth kind name=[value] {attr=[v] ...}"; links that don't agree
// (child's parent, sibling back links, attribute parents) are reported as
// "BROKEN" lines, so a dump comparison also proves the tree is consistent.
std::string dump(XML::_Node* n);

}  // namespace xmltest
