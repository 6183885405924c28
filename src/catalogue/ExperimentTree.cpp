/*
 * Turns the catalogue into a nested tree in two steps. BuildExperimentTree walks the visible
 * records into a flat list in which each node names its parent by list index. nest then gathers
 * the children of each index recursively and sorts every level by text.
 */
#include "catalogue/ExperimentTree.h"

#include <algorithm>
#include <map>

namespace
{

struct FlatNode {
    int ID;
    QString Text;
    bool Group;
    int Parent; // index of the parent node, -1 for the top level
};

constexpr int kNone = -1;

std::vector<tExperimentTreeNode> nest(const std::vector<FlatNode> &nodes, int parent)
{
    std::vector<tExperimentTreeNode> children;
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (nodes[i].Parent != parent)
            continue;
        // Children are found by scanning the whole list for each node, so n nodes cost about n²
        // checks.
        children.push_back({nodes[i].ID, nodes[i].Text, nodes[i].Group, nest(nodes, i)});
    }
    // A stable sort keeps nodes with equal texts in ascending id order.
    std::stable_sort(children.begin(), children.end(), ExperimentNodeLess);
    return children;
}

} // namespace

bool ExperimentNodeLess(const tExperimentTreeNode &a, const tExperimentTreeNode &b)
{
    return QString::compare(a.Text, b.Text, Qt::CaseSensitive) < 0;
}

std::vector<tExperimentTreeNode> BuildExperimentTree(const tExperimentCatalogue &catalogue)
{
    std::vector<FlatNode> nodes;
    std::map<int, int> groups; // id -> group node; kNone stands for the top level
    int parent = kNone;
    for (const auto &[id, record] : catalogue) {
        if (!record.Visible)
            continue;
        // A record outside the current parent moves the parent one level up. Example: after group
        // 5 inside group 3, a group with ParentID 3 sets the parent back to 3's node and goes
        // under it.
        if (parent != kNone && record.ParentID != nodes[std::size_t(parent)].ID)
            parent = nodes[std::size_t(parent)].Parent;
        if (parent == kNone) {
            const auto group = groups.find(record.ParentID);
            if (group != groups.end())
                parent = group->second;
        }
        if (!record.Sensors.empty()) {
            // A work resets the current parent to its ParentID's group node; an id never seen as a
            // group is stored as kNone, so later lookups of it answer the top level.
            parent = groups.try_emplace(record.ParentID, kNone).first->second;
            if (record.Name.indexOf(u'.') == 2)
                nodes.push_back({id, record.Name, false, parent});
        } else {
            nodes.push_back({id, record.Name, true, parent});
            parent = int(nodes.size()) - 1;
            groups[id] = parent;
        }
    }
    return nest(nodes, kNone);
}
