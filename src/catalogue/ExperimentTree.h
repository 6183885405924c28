#pragma once
// The tree of works and groups that the experiment chooser shows, built from the
// catalogue without any widget.
//
// The catalogue is walked in ascending id order, keeping a current parent node and an
// index from ids to group nodes. A record with sensors is a work: it goes under the node
// of the group its ParentID names (top level when that group has no node) and only when
// its title's first "." is its third character (" 8. ...", "12. ..."). A record without
// sensors is a group: it goes under the current parent when its ParentID is the
// parent's id, else one level up, and only at the top level is its ParentID looked up;
// it then becomes the current parent. Hidden records are left out. Nodes are sorted by
// their text at every level.
#include "catalogue/ExperimentCatalogue.h"

#include <QString>
#include <vector>

struct tExperimentTreeNode {
    int ID = -1;        // the record's key
    QString Text;       // the record's Name
    bool Group = false; // shown with the folder image
    std::vector<tExperimentTreeNode> Children;
};

std::vector<tExperimentTreeNode> BuildExperimentTree(const tExperimentCatalogue &catalogue);

// Node texts compare as the tree view sorts them: by character code, case-sensitive.
bool ExperimentNodeLess(const tExperimentTreeNode &a, const tExperimentTreeNode &b);
