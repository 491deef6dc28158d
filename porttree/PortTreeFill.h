// PortTreeFill.h: what the main window puts into its source and output
// trees — the items of the wall inputs and outputs with their captions,
// pictures and item data — and the re-captioning of existing items, for the
// main window's FillSourceTree, UpdateSourceTreeTexts, RefreshOutputTree,
// UpdateOutputTreeTexts and AppendOutputCaption, and its handler of the
// show-port-help message (0x856), which rebuilds the source pop-ups.
#pragma once

#include "platform/core/CString.h"

#include <map>
#include <string>

class CImageList;
class CWnd;
class CZelTreeCtrl;

namespace porttree {

using FrontMatrixAssociations = std::map<std::string, std::string>;

// Rebuilds the source tree from the wall input manager: items in manager
// order (sub-ports as children of their port, expanded), each carrying the
// index of the input it was built from; the first item selected. Then sends
// the show-port-help message (0x856) to the main window (also when the
// tree has no window).
void FillSourceTree(CZelTreeCtrl& tree, CImageList* images, CWnd* mainWindow);
// Re-captions the top-level source items from the inputs they were built from.
void UpdateSourceTreeTexts(CZelTreeCtrl& tree);
// Rebuilds the output tree from the wall output manager: one item per listed
// output, item data its index, each registered with the tree's tool tip.
void FillOutputTree(CZelTreeCtrl& tree, CImageList* images);
// Re-captions the output items (without the card tag) and their pictures.
void UpdateOutputTreeTexts(CZelTreeCtrl& tree);
// The text followed by "(%s%d)" of the localized type name and the port
// number of wall output i.
CString AppendOutputCaption(const CString& text, int outputIndex);

// The caption of wall input i: its name and type, the front-matrix suffix,
// the card tag when asked.
CString SourceCaption(int inputIndex, const FrontMatrixAssociations& associations, bool withCardTag);
// The caption of wall output i, without the port suffix and card tag.
CString OutputCaptionOf(int outputIndex);

// The show-port-help message's work: the tree's source pop-ups destroyed, and one
// new hidden pop-up per counted item (wall input i, kind 1), created from
// its template as a child of the tree.
void RebuildPortPopups(CZelTreeCtrl& tree);

} // namespace porttree
