// Block usage: which definitions the drawing's inserts reach, the numbers
// they are written under, and the breadth-first tree of inserts with the
// placement of each.
#include <cmath>
#include <deque>

#include "jww/Drawing.h"
#include "jww/FileFormat.h"

namespace jww {

void TJwwData::BuildBlockTree() {
  BlockTree.clear();
  BlockTreeCount = 0;
  UsedBlockDefCount = 0;
  for (TEntJwwBlockDef& def : BlockDefs) {
    def.Used = false;
    def.NewBlockNo = -1;
  }
  const size_t roots = CountedLength(BlockInsertCount, BlockInserts.size());
  if (roots == 0) return;

  const std::unordered_map<int32_t, int32_t> first = FirstDefIndexes();
  auto lookUp = [&](int32_t BlockNo) {
    const auto it = first.find(BlockNo);
    return it == first.end() ? -1 : it->second;
  };

  // Used: every definition reachable from a top-level insert. Found over the
  // definitions themselves, so it is exact however large the tree would be.
  std::deque<int32_t> pending;
  auto reach = [&](int32_t BlockNo) {
    const int32_t d = lookUp(BlockNo);
    if (d >= 0 && !BlockDefs[static_cast<size_t>(d)].Used) {
      BlockDefs[static_cast<size_t>(d)].Used = true;
      pending.push_back(d);
    }
  };
  for (size_t i = 0; i < roots; ++i) reach(BlockInserts[i].BlockNo);
  while (!pending.empty()) {
    const TEntJwwBlockDef& def = BlockDefs[static_cast<size_t>(pending.front())];
    pending.pop_front();
    for (size_t i = 0; i < CountedLength(def.BlockInsertCount, def.BlockInserts.size()); ++i)
      reach(def.BlockInserts[i].BlockNo);
  }

  // The tree: one node per top-level insert, then breadth first one node per
  // insert of each node's definition. A definition that is already one of a
  // node's ancestors is not expanded again, and the limits of
  // kMaxBlockTreeNodes and kMaxBlockTreeAncestorSteps end the growth.
  auto place = [&](TEntJwwBlockTree& N, int32_t BlockNo) {
    N.BlockNo = BlockNo;
    N.DefIndex = lookUp(BlockNo);
    N.Name = N.DefIndex >= 0 ? std::string_view(BlockDefs[static_cast<size_t>(N.DefIndex)].Name)
                             : std::string_view();
  };
  BlockTree.reserve(std::min(roots, kMaxBlockTreeNodes));
  for (size_t i = 0; i < roots; ++i) {
    const TEntJwwBlockInsert& ins = BlockInserts[i];
    TEntJwwBlockTree& n = BlockTree.emplace_back();
    static_cast<TEntJwwBase&>(n) = ins;
    n.Depth = 0;
    n.Parent = -1;
    n.OriginX = ins.X;
    n.OriginY = ins.Y;
    const double c = std::cos(ins.Angle), s = std::sin(ins.Angle);
    n.M11 = c * ins.ScaleX;
    n.M12 = -s * ins.ScaleY;
    n.M21 = s * ins.ScaleX;
    n.M22 = c * ins.ScaleY;
    place(n, ins.BlockNo);
  }

  uint64_t steps = 0;
  for (size_t k = 0; k < BlockTree.size(); ++k) {
    if (BlockTree.size() >= kMaxBlockTreeNodes || steps >= kMaxBlockTreeAncestorSteps) break;
    const int32_t defIndex = BlockTree[k].DefIndex;
    if (defIndex < 0) continue;
    const TEntJwwBlockDef& def = BlockDefs[static_cast<size_t>(defIndex)];
    const size_t b = CountedLength(def.BlockInsertCount, def.BlockInserts.size());
    if (b == 0) continue;
    bool repeated = false;
    for (int32_t p = BlockTree[k].Parent; p >= 0 && !repeated; p = BlockTree[static_cast<size_t>(p)].Parent) {
      ++steps;
      repeated = BlockTree[static_cast<size_t>(p)].DefIndex == defIndex;
    }
    if (repeated) continue;
    const TEntJwwBlockTree parent = BlockTree[k];  // the vector may move on append
    for (size_t i = 0; i < b && BlockTree.size() < kMaxBlockTreeNodes; ++i) {
      const TEntJwwBlockInsert& ins = def.BlockInserts[i];
      TEntJwwBlockTree& n = BlockTree.emplace_back();
      static_cast<TEntJwwBase&>(n) = def;
      n.Depth = parent.Depth + 1;
      n.Parent = static_cast<int32_t>(k);
      const double c = std::cos(ins.Angle), s = std::sin(ins.Angle);
      const double l11 = c * ins.ScaleX, l12 = -s * ins.ScaleY, l21 = s * ins.ScaleX, l22 = c * ins.ScaleY;
      n.OriginX = parent.M11 * ins.X + parent.M12 * ins.Y + parent.OriginX;
      n.OriginY = parent.M21 * ins.X + parent.M22 * ins.Y + parent.OriginY;
      n.M11 = parent.M11 * l11 + parent.M12 * l21;
      n.M12 = parent.M11 * l12 + parent.M12 * l22;
      n.M21 = parent.M21 * l11 + parent.M22 * l21;
      n.M22 = parent.M21 * l12 + parent.M22 * l22;
      place(n, ins.BlockNo);
    }
  }
  BlockTreeCount = static_cast<int32_t>(BlockTree.size());

  int32_t next = 0;
  for (TEntJwwBlockDef& def : BlockDefs)
    if (def.Used) def.NewBlockNo = next++;
  UsedBlockDefCount = next;
}

}  // namespace jww
