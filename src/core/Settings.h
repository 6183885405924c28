#pragma once
// The settings store: an ordered list of name=value lines loaded from and saved to a file.
// Whole-file mode (no section): the file holds only name=value lines. Section mode: the
// store holds the keys of one section of an ini file.
// Names compare without regard to letter case and are not trimmed; operations by name act
// on the first matching line. Files are code page 1251; saved lines end in CR LF.
#include <QString>
#include <QStringList>
#include <memory>

class MultiReadExclusiveWriteLock;

class tSettings
{
public:
    explicit tSettings(bool useLock = false);
    tSettings(const QString &fileName, bool useLock);
    tSettings(const QString &fileName, const QString &section, bool useLock);
    virtual ~tSettings();
    tSettings(const tSettings &) = delete;
    tSettings &operator=(const tSettings &) = delete;

    // A missing file raises EFOpenError with string 1004; other read failures raise
    // EFOpenError, write failures EFCreateError. An empty file name uses the stored one;
    // a given one is stored after success.
    void Load(const QString &fileName = {});
    void Save(const QString &fileName = {});
    void AssignTo(tSettings *target);

    void SetSection(const QString &section);
    QString GetSection() const;
    void SetFileName(const QString &fileName);
    QString GetFileName() const;

    QString GetSettingByName(const QString &name) const;              // empty when missing
    void SetSettingByName(const QString &name, const QString &value); // empty value deletes
    int IndexOfName(const QString &name) const;                       // -1 when missing
    int AddName(const QString &name, const QString &value);           // keeps empty values
    int GetCount() const;
    // Indexes outside 0..count-1 raise EListError.
    QString GetNameByIndex(int index) const;
    QString GetSettingByIndex(int index) const;
    void SetSettingByIndex(int index, const QString &value);

protected:
    // Called by the constructors (as this class's own versions) and the destructor.
    virtual void Init(bool useLock);
    virtual void Cleanup();

private:
    int indexOfNameUnlocked(const QString &name) const;
    QString valueOfNameUnlocked(const QString &name) const;
    void setUnlocked(const QString &name, const QString &value);
    void checkIndex(int index) const;

    std::unique_ptr<MultiReadExclusiveWriteLock> m_lock;
    QString m_section;
    QString m_fileName;
    std::unique_ptr<QStringList> m_lines;
};
