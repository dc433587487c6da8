#pragma once

#include <orv/XTree.h>

namespace orv {
class Kernel;
class XMem;
} // namespace orv

// "xtree.writeReadTree2": a sample typed value tree written to memory and read back.
namespace testOrvFinder::xtree {

constexpr unsigned long long numbersCount = 5888888;

// The sample: "wetter", "temperatur", the sub-tree "bike" and the array "numbers" (100 * i).
orv::XTree createSampleTree();
// Replaces tree by the tree stream in mem; false on damaged data.
bool readTreeFromMem(orv::XMem &mem, orv::XTree &tree);
int writeReadTree2(orv::Kernel &kernel);

} // namespace testOrvFinder::xtree
