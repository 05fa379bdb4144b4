/*
 * Checks the document as a whole: how its root project is made or recognised, which tags have a
 * class of their own, and how a tree reaches the disk. The first tests build or parse small trees
 * and compare the written text. The last one works in a temporary folder of its own and removes it
 * at the end, so its steps depend on their order.
 */
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/project/CqvmlTagTable.h"
#include "qvml/xml/xmlSaveFile.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using xmltest::kHeader;

TEST(QvmlDocument, NewProjectMakesTheRootOnce)
{
    CqvmlDocument d;
    CqvmlProject* project = d.NewProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(d.GetRoot(), project);
    EXPECT_EQ(d.GetProject(), project);
    // A document takes one root: the second call returns null, and the first project stays in
    // place, as the write below shows.
    EXPECT_EQ(d.NewProject(), nullptr);
    EXPECT_EQ(xmltest::WriteToString(d, false), kHeader + "<QVML v=\"1.2.2\" app=\"QUARVEL\"/>\n");

    project->SetPath("/p/a&b.qvp");
    project->SetWrs(7);
    project->SetApplication("X");
    EXPECT_EQ(xmltest::WriteToString(d, false),
              kHeader + "<QVML v=\"1.2.2\" app=\"X\" path=\"/p/a&amp;b.qvp\" wrs=\"7\"/>\n");
}

TEST(QvmlDocument, ProjectAttributesReadBackAndUnknownOnesFollow)
{
    CqvmlDocument d;
    // zz comes first in the input but last in the output, because known attributes are written in
    // a fixed order before the others. wrs is unsigned 32-bit, so -1 reads as 4294967295, and the
    // absent app falls back to its default.
    ASSERT_TRUE(xmltest::ParseQvml("<QVML zz=\"q\" v=\"1.0\" wrs=\"-1\"/>", d));
    ASSERT_NE(d.GetProject(), nullptr);
    EXPECT_EQ(d.GetProject()->GetVersion(), "1.0");
    EXPECT_EQ(d.GetProject()->GetApplication(), "QUARVEL");
    EXPECT_EQ(d.GetProject()->GetWrs(), 4294967295u);
    EXPECT_EQ(xmltest::WriteToString(d, false),
              kHeader + "<QVML v=\"1.0\" app=\"QUARVEL\" wrs=\"4294967295\" zz=\"q\"/>\n");
}

TEST(QvmlDocument, RootsThatAreNoProject)
{
    // Tags are matched by case, so a lower-case qvml is a plain element. In the second text the
    // project is real but not the root, and GetProject looks only at the root.
    const char* texts[] = {"<qvml v=\"1\"/>", "<X><QVML v=\"2\"/></X>"};
    for (const char* text : texts) {
        CqvmlDocument d;
        ASSERT_TRUE(xmltest::ParseQvml(text, d)) << text;
        EXPECT_EQ(d.GetProject(), nullptr) << text;
        // typeid asks for the exact class; a dynamic_cast would also accept any class derived from
        // CxmlElement.
        EXPECT_EQ(typeid(*d.GetRoot()), typeid(CxmlElement)) << text;
    }
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml("<X><QVML v=\"2\"/></X>", d));
    auto* inner = dynamic_cast<CqvmlProject*>(d.GetRoot()->GetChild(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetVersion(), "2");
}

TEST(QvmlDocument, TagTableListsEveryKindOnceInFactoryOrder)
{
    const auto& rows = CqvmlTagTable::Rows();
    std::set<std::string> tags;
    for (const auto& row : rows) {
        // insert reports false for a tag already in the set, which exposes duplicate rows.
        EXPECT_TRUE(tags.insert(row.tag).second) << row.tag;
        // Addresses are compared, so Find must return the table's own row and not a copy of it.
        EXPECT_EQ(CqvmlTagTable::Find(row.tag), &row);
    }
    // Adding or removing a kind means changing this number, and the first or last tag below if the
    // ends of the table move.
    EXPECT_EQ(tags.size(), 58u);
    EXPECT_STREQ(rows.front().tag, "QVML");
    EXPECT_STREQ(rows.back().tag, "VBLOB");
    EXPECT_EQ(CqvmlTagTable::Find("qvml"), nullptr);
}

TEST(QvmlDocument, TypedKindsAndUnknownTagsAreWrittenBackUnchanged)
{
    const std::string file = xmltest::ReadFile(xmltest::DataPath("untyped.qvml"));
    // The file serves as both input and expected output, so it has to be stored exactly as the
    // writer lays it out.
    EXPECT_EQ(xmltest::StableWrite(file, true), file);
}

TEST(QvmlDocument, SaveReplacesTheFileOnlyAfterACompleteWrite)
{
    // mkdtemp writes the real name over the six X characters, so this must be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/tf_qvml_saveXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/project.qvml";

    CqvmlDocument d;
    d.NewProject()->SetPath("first");
    ASSERT_TRUE(xmlSaveDocument(path, d, false));
    EXPECT_EQ(xmltest::ReadFile(path), xmltest::WriteToString(d, false));
    d.GetProject()->SetPath("second");
    ASSERT_TRUE(xmlSaveDocument(path, d, false));
    EXPECT_NE(xmltest::ReadFile(path).find("second"), std::string::npos);

    // A folder that cannot take the temporary file: the old file stays.
    chmod(folder, 0500);
    // A privileged user can write to the folder whatever its mode says, so the save would succeed
    // and the failure check is skipped.
    const bool privileged = access(folder, W_OK) == 0;
    d.GetProject()->SetPath("third");
    if (!privileged) {
        EXPECT_FALSE(xmlSaveDocument(path, d, false));
        EXPECT_NE(xmltest::ReadFile(path).find("second"), std::string::npos);
    }
    // Write permission has to return before the clean-up, since removing the file changes the
    // folder. It also leaves the missing subfolder as the reason for the next failure.
    chmod(folder, 0700);
    EXPECT_FALSE(xmlSaveDocument(std::string(folder) + "/missing/x.qvml", d, false));

    // Nothing but the target is left behind.
    int entries = 0;
    DIR* dir = opendir(folder);
    // Counts visible names and those starting with .tfsave. The entries "." and ".." are passed
    // over, so a lone project.qvml gives 1.
    while (dirent* e = readdir(dir))
        entries += e->d_name[0] != '.' || std::string(e->d_name).find(".tfsave") == 0;
    closedir(dir);
    EXPECT_EQ(entries, 1);
    // rmdir takes only an empty folder, so the file goes first.
    unlink(path.c_str());
    rmdir(folder);
}

} // namespace
