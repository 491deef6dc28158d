// PlanCommand.h: CPlanCommdInfo, one command of a system plan, and the plan
// file's archive form on a stream (a Boost wide XML archive: "plansNum",
// then one "planInfo" per command). No Windows header.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CPlanCommdInfo {
public:
    void SetInfo(int planId, const std::wstring& name, const std::wstring& kind, int enable,
                 const std::wstring& content, const std::wstring& target)
    {
        m_planID = planId;
        m_commandName = name;
        m_funcType = kind;
        m_Enable = enable;
        m_commandContent = content;
        m_controlDev = target;
    }
    void SetDelayTime(int delay) { m_delayTime = delay; }

    int GetPlanId() const { return m_planID; }
    std::wstring GetCommandName() const { return m_commandName; }
    std::wstring GetFuncType() const { return m_funcType; }
    int GetEnable() const { return m_Enable; }
    std::wstring GetCommandContent() const { return m_commandContent; }
    std::wstring GetControlDev() const { return m_controlDev; }
    int GetDelayTime() const { return m_delayTime; }

    bool operator==(const CPlanCommdInfo&) const = default;

    // Both directions; the seven fields as items named like the fields.
    template <class Archive> void serialize(Archive& archive, const unsigned int version);

    // In this order (also the order of the file items).
    int m_planID = 0;
    std::wstring m_commandName;
    std::wstring m_funcType;      // "拼接场景调用" or "自定义命令": a label only
    int m_Enable = 0;             // 0: left out when running
    std::wstring m_commandContent;
    std::wstring m_controlDev;    // target: controller / loop-out text or a device name
    int m_delayTime = 0;
};

using PlanCommandList = std::vector<CPlanCommdInfo>;

// The two kind texts of a command.
inline constexpr const wchar_t* kSceneCallKind = L"拼接场景调用";
inline constexpr const wchar_t* kCustomCommandKind = L"自定义命令";

// Writes the archive: header, "plansNum", the records, the closing root tag.
void WritePlanArchive(std::wostream& stream, const PlanCommandList& records);

// Reads the records of an archive in order, whatever the record elements
// are named. True when all "plansNum" records were read; false on a damaged
// archive, with "records" holding the complete records before the damage.
bool ReadPlanArchive(std::wistream& stream, PlanCommandList& records);
