#pragma once
// Import of a Quillbox (DOS) database into a new, unsaved catalog appended to the tree.
#include <QString>

class DBTree;
class DBNode;

namespace descriptions {

// The question asked before the import dialog; true for Yes.
bool ConfirmQuillboxImport();

// Imports the database whose disk list is `dskPath` into a new catalog node at the end of
// `tree`, marked modified, with the wait window and status text while it runs. The
// catalog is built apart and joins `tree` in one step (the import may run as a background
// job). Returns the new node, or nullptr when the import failed: then the failure has been
// shown and the tree is as it was.
DBNode* ImportQuillbox(DBTree& tree, const QString& dskPath);

}  // namespace descriptions
