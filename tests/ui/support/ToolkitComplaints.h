#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The toolkit's complaints while a window test watches the running program.

namespace vx::test {

/// What the toolkit complains of while it lives: its criticals and warnings, and what
/// reaches the error output (pixman writes there directly), which goes to a file of the
/// test output folder (below folder) meanwhile.
class ToolkitComplaints {
public:
    explicit ToolkitComplaints(const std::string& folder);
    ~ToolkitComplaints();
    ToolkitComplaints(const ToolkitComplaints&) = delete;
    ToolkitComplaints& operator=(const ToolkitComplaints&) = delete;

    /// The complaints so far; the error output is shown again where it belongs.
    std::vector<std::string> Take();

private:
    static void Record(const char* domain, int level, const char* message, void* self);
    void Restore();

    std::vector<unsigned> mHandlers;
    std::vector<std::string> mMessages;
    std::filesystem::path mFile;
    int mSaved = -1;
};

}  // namespace vx::test
