// The lab's drop box: a test's results folder where every candidate can add
// a file of his own but none can list the folder, nor change, rename or
// delete another's file, and the teacher, its owner, reads them all.
#pragma once

#include <QString>

namespace examforge {

// What was done to the results folder.
enum class DropBoxStep {
    Made,   // it was not there and has been made with the drop box's rights
    Fixed,  // it was there, the teacher's, and its rights have been set
    Kept,   // it was there with the drop box's rights already
};

// Why nothing was done.
enum class DropBoxRefusal {
    None,
    TestFolderWritable,  // candidates may add, replace or delete in the test's folder
    TestWritable,        // candidates may change the test file itself
    TestNotTeachers,     // in a folder where others may add files, the test is not the teacher's
    BoxIsLink,           // the results folder's name is a link (a reparse point on Windows)
    BoxNotFolder,        // something other than a folder has the results folder's name
    BoxNotTeachers,      // the results folder is another's
    Failed,              // the system refused: systemReason says why
};

struct DropBox {
    DropBoxRefusal refusal = DropBoxRefusal::Failed;
    DropBoxStep step = DropBoxStep::Kept;
    QString teacher;  // the login of the teacher, the one who runs this, who owns the folder
    // The candidates' group as the system names it (Windows: the built-in
    // Users group); empty on Linux, where the candidates are all other users.
    QString candidates;
    QString systemReason;  // the system's reason of a Failed, in its own words
};

// Makes boxPath, the results folder of the test at testPath, a drop box, or
// puts the rights of an existing one right; refuses when candidates could
// change the test or its folder, and a results folder that is a link or
// another's. On Linux: the teacher's folder of mode 1733 (the owner all
// rights; others create and enter, never list; sticky, so that only a
// file's owner may delete or rename it). The test's folder may be writable
// by others only when sticky and the teacher's or root's, and then the test
// must be the teacher's or root's too. On Windows (NTFS, inheritance off):
// the teacher Full control; the built-in Users group, for this folder only,
// Traverse, Read attributes and Create files (and Synchronize, which every
// opening asks for), never List nor Delete; CREATOR OWNER Modify on files
// only. The test's folder must grant Users, Everyone and Authenticated Users
// no right to write, create or delete in it, nor the test any to change it.
DropBox PrepareDropBox(const QString& testPath, const QString& boxPath);

}  // namespace examforge
