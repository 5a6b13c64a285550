// The properties pages' texts for files, archive members, folders, disks and catalogs,
// the usage chart's figures, and writing descriptions and categories back.
#include <gtest/gtest.h>

#include <QLocale>

#include "categories/CategoryBits.h"
#include "properties/DiskUsage.h"
#include "properties/ItemEdits.h"
#include "properties/PropertyPages.h"
#include "support/CatalogBuilder.h"

using namespace properties;

// GoogleTest finds this by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one, and not in the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Gives each test a fresh tree with one catalog named "Shelf". The locale is fixed because the
// expected dates and digit grouping are in US English form, whatever the machine is set to.
class PropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  DBTree tree;
  testsupport::CatalogBuilder b{tree, "Shelf"};
};

TEST_F(PropertiesTest, FileTypeNames) {
  // Without an extension there is nothing to name the type by. An unregistered extension is put in
  // capitals before "file", and the second argument adds "Compressed" in front.
  EXPECT_EQ(FileTypeText("notes", false), "unknown file type");
  EXPECT_EQ(FileTypeText("data.qqzx", false), "QQZX file");
  EXPECT_EQ(FileTypeText("data.qqzx", true), "Compressed QQZX file");
  // Registered types take the desktop's name for them.
  const QString text = FileTypeText("read.txt", false);
  EXPECT_FALSE(text.isEmpty());
  // The desktop's own name differs between machines, so the test only requires that it is not the
  // fallback text.
  EXPECT_NE(text, "TXT file");
  EXPECT_EQ(FileTypeText("read.txt", true), "Compressed " + text);
}

TEST_F(PropertiesTest, OrdinaryFilePage) {
  DBNode* d = b.disk("CD", 10);
  DBNode* docs = b.folder(b.folder(d, "Work"), "Docs");
  TFileEntryRec* e = b.file(docs, "notes", 1536, "Line one\r\nLine two");
  e->Attributes = 1 | 32;
  e->CreationTime = 0;  // unknown
  // The low half of the value is zero, and the page then shows the date without a time.
  e->AccessTime = 0x5A210000;
  const TPage p = FilePage(docs, e);
  EXPECT_EQ(p.tab, "Properties");
  EXPECT_EQ(p.name, "notes");
  EXPECT_EQ(p.Text("file_type"), "unknown file type");
  // 1536 / 1024 = 1.5, followed by the exact count with grouped digits.
  EXPECT_EQ(p.Text("file_size"), "1.5 kB  (1,536 Bytes)");
  EXPECT_EQ(p.Field("created")->caption, "Created on:");
  EXPECT_EQ(p.Text("created"), "(unknown)");
  EXPECT_EQ(p.Text("modified"), "1/1/25, 12:26 PM");
  EXPECT_EQ(p.Text("accessed"), "1/1/25");
  EXPECT_EQ(p.Text("disk_name"), "CD (CD-ROM)");
  EXPECT_EQ(p.Text("location"), "\\Work\\Docs");
  // A field also carries the name of the form's label that shows it, so renaming a label in the
  // form means changing it here too.
  EXPECT_EQ(p.Field("location")->control, "Label17");
  EXPECT_EQ(p.attributes, 33);
  EXPECT_EQ(p.description, "Line one\r\nLine two");
  // A root file lies in "\".
  EXPECT_EQ(FilePage(d, b.file(d, "r.txt", 1)).Text("location"), "\\");
}

// For a member of an archive the page reads two time fields differently: AccessTime holds the
// packed size and CreationTime the CRC.
TEST_F(PropertiesTest, ArchiveMemberPage) {
  DBNode* zip = b.archive(b.disk("CD"), "pack.zip", 100);
  TFileEntryRec* m = b.file(zip, "data.qqzx", 1000);
  // The ratio is the share saved, 100 minus the packed percentage, so 250 of 1000 gives 75 %.
  // Halves round to the even number, which is why 1.5 and 2.5 both become 2 and show 98 %. A
  // packed size of 0 counts as unknown.
  struct {
    uint32_t packed;
    int64_t size;
    const char* text;
  } cases[] = {
      {0, 1000, "(unknown)"},
      {250, 1000, "250 B  (ratio: 75 %)"},
      {1, 200, "1 B  (ratio: 100 %)"},   // 0.5 % packed rounds to 0
      {3, 200, "3 B  (ratio: 98 %)"},    // 1.5 % packed rounds to 2
      {5, 200, "5 B  (ratio: 98 %)"},    // 2.5 % packed rounds to 2
  };
  for (const auto& c : cases) {
    m->AccessTime = c.packed;
    m->Size = c.size;
    m->CreationTime = 0xABCD;
    const TPage p = FilePage(zip, m);
    EXPECT_EQ(p.Field("compressed_size")->caption, "Compressed Size:");
    EXPECT_EQ(p.Text("compressed_size"), c.text) << c.packed << "/" << c.size;
    EXPECT_EQ(p.Field("crc")->caption, "File CRC:");
    // The CRC is padded to eight hexadecimal digits.
    EXPECT_EQ(p.Text("crc"), "0000ABCD");
    EXPECT_EQ(p.Text("file_type"), "Compressed QQZX file");
    // The archive itself counts as a folder in the member's location.
    EXPECT_EQ(p.Text("location"), "\\pack.zip");
  }
}

TEST_F(PropertiesTest, FolderAndArchivePages) {
  DBNode* d = b.disk("CD");
  DBNode* f = b.folder(d, "Work", "About work");
  b.file(f, "a", 2048);
  const TPage folder = FolderPage(f);
  EXPECT_EQ(folder.tab, "Folder info");
  EXPECT_EQ(folder.Text("item_type"), "Folder");
  EXPECT_EQ(folder.Field("size")->caption, "Folder Size:");
  EXPECT_EQ(folder.Text("size"), "2 kB  (2,048 Bytes)");
  EXPECT_EQ(folder.descriptionCaption, "Folder Description:");
  // Unlike a file's location, a folder's includes its own name.
  EXPECT_EQ(folder.Text("location"), "\\Work");
  const TPage zip = FolderPage(b.archive(f, "pack.zip", 10));
  EXPECT_EQ(zip.tab, "Archive file");
  EXPECT_EQ(zip.Text("item_type"), "Compressed file (ZIP)");
  EXPECT_EQ(zip.Field("size")->caption, "File Size:");
  EXPECT_EQ(zip.descriptionCaption, "Archive File Description:");
  // The item type follows the archive's extension, here .exe instead of .zip.
  EXPECT_EQ(FolderPage(b.archive(f, "setup.exe", 10)).Text("item_type"),
            "Self-extracted compressed file");
}

// Pages run from the innermost item outwards: file, folder, disk. A file in the disk's root has no
// folder page, because its node is the disk itself.
TEST_F(PropertiesTest, PagesShownForEachKindOfItem) {
  DBNode* d = b.disk("CD");
  DBNode* f = b.folder(d, "Work");
  TFileEntryRec* inFolder = b.file(f, "a", 1);
  TFileEntryRec* root = b.file(d, "r", 1);
  // Reduces the pages to their tab captions, so that one comparison covers both which pages appear
  // and their order.
  auto kinds = [](const QList<TPage>& pages) {
    QStringList k;
    for (const TPage& p : pages) k << p.tab;
    return k;
  };
  EXPECT_EQ(kinds(Pages({f, inFolder})), QStringList({"Properties", "Folder info", "Disk info"}));
  EXPECT_EQ(kinds(Pages({d, root})), QStringList({"Properties", "Disk info"}));
  EXPECT_EQ(kinds(Pages({f})), QStringList({"Folder info", "Disk info"}));
  EXPECT_EQ(kinds(Pages({d})), QStringList({"Disk info"}));
  EXPECT_EQ(kinds(Pages({b.catalog()})), QStringList({"Catalog info"}));
}

TEST_F(PropertiesTest, DiskPageAndAdvancedFigures) {
  DBNode* d = b.disk("CD", 5);
  TDiskRec* disk = AsDisk(d->Data);
  disk->CatalogedOn = 46000;  // midnight: the date alone
  b.file(d, "root", 1000000);
  b.file(b.folder(d, "Work"), "a", 2000000);
  const TPage p = DiskPage({d});
  EXPECT_EQ(p.name, "CD");
  EXPECT_EQ(p.Text("volume_label"), "LABEL");
  EXPECT_EQ(p.Text("media_type"), "Hard disk");
  EXPECT_EQ(p.Text("serial_number"), "1234-ABCD");
  // 1,000,000 clusters of 4096 bytes are 3.814 GB, counting 1024 to each step.
  EXPECT_EQ(p.Text("total_capacity"), "3.81 GB");
  // 250,000 clusters come to 976.56 MB. Figures are cut to three digits and not rounded.
  EXPECT_EQ(p.Text("free_space"), "976 MB");
  // Field returns null for a field the page does not have, and an ordinary disk has no root folder
  // to show.
  EXPECT_EQ(p.Field("virtual_root"), nullptr);
  EXPECT_EQ(p.Text("catalog_name"), "Shelf");
  EXPECT_EQ(p.Text("updated"), "12/9/25");

  const TPage adv = AdvancedPage({d});
  EXPECT_EQ(adv.Text("file_system"), "EXT4");
  EXPECT_EQ(adv.Text("total_files"), "2");
  EXPECT_EQ(adv.Text("total_folders"), "1");
  EXPECT_EQ(adv.Text("cluster_size"), "4096 B");
  const std::optional<int64_t> lost = LostBytes(d);
  ASSERT_TRUE(lost);
  // Lost space is the used space less the sizes of the files: 3,072,000,000 - 3,000,000 bytes.
  // DiskSize counts ten-thousandths of a byte, hence the division.
  EXPECT_EQ(*lost, DiskSize(disk, dsUsed) / 10000 - 3000000);
  // 3,069,000,000 bytes are 2.858 GB; rounding would have given 2.86.
  EXPECT_EQ(adv.Text("lost"), "2.85 GB");

  // Scanned with skipped folders: the lost space is not known.
  disk->ScanFlags = 1;
  EXPECT_EQ(AdvancedPage({d}).Text("lost"), "(unknown)");
}

TEST_F(PropertiesTest, VirtualRootDisk) {
  DBNode* d = b.disk("Photos", 5);
  TDiskRec* disk = AsDisk(d->Data);
  disk->Kind |= ifVirtualRoot;
  disk->RootPath = "\\home\\ann\\Photos\\";
  const TPage p = DiskPage({d});
  ASSERT_NE(p.Field("virtual_root"), nullptr);
  EXPECT_EQ(p.Field("virtual_root")->caption, "Virtual Root Folder:");
  EXPECT_EQ(p.Text("virtual_root"), "\\home\\ann\\Photos\\");
  EXPECT_EQ(p.Text("media_type"), "Virtual Hard disk");
  // The lost space of a virtual root disk is unknown even though its ScanFlags were not touched.
  EXPECT_EQ(AdvancedPage({d}).Text("lost"), "(unknown)");
}

// The subject here has no tree node, only a pointer to a record and a drive name. The record must
// outlive the subject, since the pages are built through that pointer.
TEST_F(PropertiesTest, MediumNotInACatalogYet) {
  TDiskRec medium;
  medium.SerialNumber = 0x00010002;
  medium.BytesPerSector = 512;
  medium.SectorsPerCluster = 1;
  medium.TotalClusters = 100;
  TSubject s;
  s.medium = &medium;
  s.drive = "/media/stick";
  const TPage p = DiskPage(s);
  EXPECT_EQ(p.name, "Drive /media/stick:");
  EXPECT_EQ(p.Text("serial_number"), "0001-0002");
  EXPECT_EQ(p.Text("catalog_name"), "(not in catalog yet)");
  EXPECT_EQ(p.Text("updated"), "(not in catalog yet)");
  const TPage adv = AdvancedPage(s);
  // Without a node there is no tree to count, so the totals are question marks instead of zeros.
  EXPECT_EQ(adv.Text("total_files"), "?");
  EXPECT_EQ(adv.Text("total_folders"), "?");
  EXPECT_EQ(adv.Text("lost"), "(unknown)");
  // Naming the catalog the medium is meant for replaces the placeholder for the catalog's name.
  s.targetCatalog = b.catalog();
  EXPECT_EQ(DiskPage(s).Text("catalog_name"), "Shelf");
}

TEST_F(PropertiesTest, UsageChart) {
  TDiskRec* disk = AsDisk(b.disk("CD")->Data);
  TUsageChart c = UsageChart(disk);  // 750,000 of 1,000,000 clusters used
  // The builder's disk has 250,000 clusters free, leaving 75 % used.
  EXPECT_EQ(c.usedPercent, 75);
  EXPECT_TRUE(c.freeSlice && c.usedSlice);
  EXPECT_EQ(c.freeLabel, "Free: 976 MB");
  EXPECT_EQ(c.usedLabel, "Used: 2.86 GB");
  EXPECT_EQ(c.footer, "Total capacity: 3.81 GB");
  disk->FreeClusters = 0;
  c = UsageChart(disk);
  EXPECT_EQ(c.usedPercent, 100);
  EXPECT_FALSE(c.freeSlice);
  // The opposite extreme: with nothing used, the used slice disappears instead of being drawn
  // empty.
  disk->FreeClusters = disk->TotalClusters;
  EXPECT_FALSE(UsageChart(disk).usedSlice);
  disk->TotalClusters = disk->FreeClusters = 0;  // no capacity: all used
  c = UsageChart(disk);
  // A capacity of zero must not end in a division by zero, so the chart reports a single full
  // slice.
  EXPECT_EQ(c.usedPercent, 100);
  EXPECT_FALSE(c.freeSlice);
  EXPECT_TRUE(c.usedSlice);
}

TEST_F(PropertiesTest, UsageChartOfAFolderTakenAsADisk) {
  // A folder of 250,000 clusters on a volume of 1,000,000 with 250,000 free and 500,000
  // used by other files: the folder against the volume's free space, half and half.
  TDiskRec* disk = AsDisk(b.disk("Photos")->Data);
  disk->Kind |= ifVirtualRoot;
  disk->FreeClusters = 250000;
  disk->OtherClusters = 500000;
  TUsageChart c = UsageChart(disk);
  // The folder takes 1,000,000 - 250,000 - 500,000 = 250,000 clusters. The chart sets them against
  // the 250,000 free ones and leaves the other files out.
  EXPECT_EQ(c.usedPercent, 50);
  EXPECT_TRUE(c.freeSlice && c.usedSlice);
  EXPECT_EQ(c.usedLabel, "Used: 976 MB");
  EXPECT_EQ(c.freeLabel, "Free: 976 MB");
  // The footer adds both parts, 500,000 clusters or 1.907 GB, so it is not the capacity of the
  // volume.
  EXPECT_EQ(c.footer, "The folder and the free space of its volume: 1.90 GB");
  // The disk's own figures stay the folder's: free 0, capacity its size.
  EXPECT_EQ(DiskSize(disk, dsFree), 0);
  EXPECT_EQ(DiskSize(disk, dsTotal), DiskSize(disk, dsUsed));
  disk->FreeClusters = 0;  // a full volume
  c = UsageChart(disk);
  EXPECT_EQ(c.usedPercent, 100);
  EXPECT_FALSE(c.freeSlice);
  // A small folder on a large volume: less than a percent, still a part of its own.
  disk->TotalClusters = 100000000;
  disk->FreeClusters = 99000000;
  disk->OtherClusters = 999000;
  c = UsageChart(disk);
  // The folder has 100,000,000 - 99,000,000 - 999,000 = 1000 clusters against 99,000,000 free,
  // which rounds to 0 %. Whether a slice exists therefore depends on the sizes and not on the
  // percentage.
  EXPECT_EQ(c.usedPercent, 0);
  EXPECT_TRUE(c.usedSlice && c.freeSlice);
}

TEST_F(PropertiesTest, CatalogPageCountsDiskClasses) {
  b.disk("cd1", 10);
  b.disk("cd2", 10);
  b.disk("hd", 5);
  b.disk("floppy", 7);
  b.disk("stick", 13);
  // Its media number is that of a CD-ROM, but the virtual root flag decides first, so it counts as
  // a virtual disk and not as a third CD-ROM.
  AsDisk(b.disk("virtual", 10)->Data)->Kind |= ifVirtualRoot;
  b.disk("tape", 6);
  b.rec()->Description = "All my disks";
  const TPage p = CatalogPage(b.catalog());
  EXPECT_EQ(p.Text("disks"), "7");
  // Two disks of 3.814 GB make 7.629, cut to 7.62.
  EXPECT_EQ(p.Text("cd_roms"), "2 (total 7.62 GB)");
  for (const TField& f : p.fields)  // a caption's colon follows its last word
    EXPECT_TRUE(f.caption.endsWith(':') && !f.caption.endsWith(" :")) << f.caption.toStdString();
  EXPECT_EQ(p.Text("hard_disks"), "1 (total 3.81 GB)");
  EXPECT_EQ(p.Text("floppy_disks"), "1 (total 3.81 GB)");
  EXPECT_EQ(p.Text("removable"), "1 (total 3.81 GB)");
  // A virtual disk adds only its used space, 750,000 clusters, hence less than the others.
  EXPECT_EQ(p.Text("virtual_disks"), "1 (total 2.86 GB)");
  EXPECT_EQ(p.Text("other"), "1 (total 3.81 GB)");
  EXPECT_EQ(p.description, "All my disks");
  // A class without disks shows a bare 0 with no total.
  EXPECT_EQ(CatalogPage(testsupport::CatalogBuilder(tree, "Empty").catalog()).Text("cd_roms"), "0");
}

TEST_F(PropertiesTest, CategoryChoices) {
  TCategoryChoice none = CategoryChoiceOf(b.rec(), 0);
  // The list opens with the entry for no category. With none defined, a second entry says so and
  // is the one selected, while the list is disabled.
  ASSERT_EQ(none.entries.size(), 2);
  EXPECT_EQ(none.entries[1].text, "(no categories defined)");
  EXPECT_EQ(none.selected, 1);
  EXPECT_FALSE(none.enabled);
  EXPECT_TRUE(none.flags.isEmpty());
  EXPECT_EQ(none.Compose(none.selected), 0);  // OK stores category 0

  b.rec()->Categories = {{"Zeta", 7}, {"Alpha", 2}};
  b.rec()->FlagNames[1] = "Lent";
  // A stale number of no category shows "(none)"; an undefined flag's bit is dropped.
  TCategoryChoice c = CategoryChoiceOf(b.rec(), 2 | categories::FlagBit(1) | categories::FlagBit(2));
  // The entry for no category comes before the two defined ones, so index 1 is Zeta and index 2 is
  // Alpha, number 2.
  EXPECT_EQ(c.entries.size(), 3);
  EXPECT_EQ(c.entries[1].text, "Zeta");  // the catalog's order
  EXPECT_EQ(c.selected, 2);
  ASSERT_EQ(c.flags.size(), 1);
  // Flags are numbered from 1, so the name at index 1 belongs to flag 2.
  EXPECT_EQ(c.flags[0].flag, 2);
  EXPECT_TRUE(c.flags[0].checked);
  // Compose joins the number of the chosen entry, 7 for Zeta, with the bits of the checked flags.
  // Flag 1 has no name here, so its bit does not survive.
  EXPECT_EQ(c.Compose(1), 7 | categories::FlagBit(2));
  EXPECT_EQ(CategoryChoiceOf(b.rec(), 9).selected, 0);
}

TEST_F(PropertiesTest, StoringDescriptions) {
  DBNode* d = b.disk("CD");
  TFileEntryRec* root = b.file(d, "r", 1);
  TDiskRec* disk = AsDisk(d->Data);
  disk->Modified = false;
  b.rec()->Modified = false;
  // Blanks at the ends of lines go; the root file marks the disk's described files.
  EXPECT_TRUE(StoreDescription(d, root, "first  \nsecond\t\n\n"));
  // Empty lines at the end go as well, and line ends are stored as carriage return and line feed.
  EXPECT_EQ(PText(root->Description), "first\r\nsecond");
  EXPECT_TRUE(ItemIs(disk, ifDescribedFiles));
  EXPECT_TRUE(disk->Modified);
  EXPECT_TRUE(b.rec()->Modified);
  // The new text equals what is stored, so the call reports no change.
  EXPECT_FALSE(StoreDescription(d, root, "first\r\nsecond"));
  EXPECT_TRUE(StoreDescription(d, root, ""));
  // An empty text is stored as a null pointer. As this was the disk's only described file, its
  // flag has to be cleared too.
  EXPECT_TRUE(+root->Description == nullptr);
  EXPECT_FALSE(ItemIs(disk, ifDescribedFiles));

  // Cut to 4096 bytes.
  DBNode* f = b.folder(d, "F");
  // With a null entry the description belongs to the node itself, here the folder.
  EXPECT_TRUE(StoreDescription(f, nullptr, QString(5000, 'x')));
  EXPECT_EQ(PText(AsFolder(f->Data)->Description).size(), 4096);
  TFileEntryRec* inFolder = b.file(f, "a", 1);
  EXPECT_TRUE(StoreDescription(f, inFolder, "about a"));
  EXPECT_TRUE(ItemIs(f->Data, ifDescribedFiles));

  // A catalog's description marks the catalog, not a disk.
  disk->Modified = false;
  b.rec()->Modified = false;
  EXPECT_TRUE(StoreDescription(b.catalog(), nullptr, "Shelf of CDs"));
  EXPECT_EQ(b.rec()->Description, "Shelf of CDs");
  EXPECT_TRUE(b.rec()->Modified);
  EXPECT_FALSE(disk->Modified);
  EXPECT_TRUE(StoreDescription(d, nullptr, "The disk"));
  EXPECT_EQ(disk->Description, "The disk");
  EXPECT_TRUE(disk->Modified);
}

TEST_F(PropertiesTest, StoringCategories) {
  DBNode* d = b.disk("CD");
  TFileEntryRec* e = b.file(d, "r", 1);
  AsDisk(d->Data)->Modified = false;
  // Storing the value already there returns false and must not mark the disk as modified.
  EXPECT_FALSE(StoreCategory(e, 0));
  EXPECT_FALSE(AsDisk(d->Data)->Modified);
  EXPECT_TRUE(StoreCategory(e, 3));
  EXPECT_EQ(+e->Category, 3);
  EXPECT_TRUE(AsDisk(d->Data)->Modified);
  // False here means refused, not unchanged, and the caller cannot tell the two apart.
  EXPECT_FALSE(StoreCategory(d->Data, 3));  // disks carry none
}

}  // namespace
