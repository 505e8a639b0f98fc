/*
 * Keeps targets in step with properties or commands of a source object, named by a path of one or
 * two steps. Each binding is an Entry that subscribes to the source and, for two steps, to the
 * object in between; a matching change runs its onChanged, which pushes a value or looks up the
 * command again. Targets report back through their own subscription, to WriteBack or Trigger.
 * Errors in setting up a path are thrown to the caller, while failures during later updates are
 * logged. The set owns the entries, and handlers hold them weakly.
 */
#include "platform/mvvm/BindingSet.h"

#include "platform/base/Logger.h"
#include "platform/di/TypeName.h"

#include <optional>

namespace tavlo::mvvm {

namespace {

std::shared_ptr<base::ILogger> BindingLogger()
{
    return base::FallbackLogger("tavlo.mvvm.binding");
}

// Splits at the dots: "Item.Name" has its dot at 4 and gives "Item", then the rest from 5, "Name".
// An empty path gives one empty step and is rejected, as are "Item." and "A..B"; "A.B.C" fails for
// its three steps.
std::vector<std::string> ParsePath(const std::string& path)
{
    std::vector<std::string> steps;
    std::string::size_type start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        steps.push_back(path.substr(start, dot == std::string::npos ? dot : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    for (const auto& step : steps)
        if (step.empty())
            throw BindingError("the binding path '" + path + "' has an empty step");
    if (steps.size() > 2)
        throw BindingError("the binding path '" + path + "' has more than two steps");
    return steps;
}

// The address of the returned reference is kept in Leaf, so a missing property has to throw here
// instead of yielding a null to check later.
const PropertyInfo& FindProperty(const NotifyObject& owner, const std::string& name,
                                 const std::string& path)
{
    const auto* info = owner.Properties().Find(name);
    if (info == nullptr)
        throw BindingError("the binding path '" + path + "' names '" + name + "', which " +
                           di::TypeName(typeid(owner)) + " does not expose");
    return *info;
}

} // namespace

// One binding: follows its path on the source and tells `onChanged` when the leaf may have
// changed. Handlers hold it weakly, so a binding cleared during a raise is never reached.
struct BindingSet::Entry : std::enable_shared_from_this<BindingSet::Entry> {
    // The owner is held strongly so that it stays alive while its property is read or written
    // through info.
    struct Leaf {
        std::shared_ptr<NotifyObject> owner;
        const PropertyInfo* info;
    };

    std::string path;
    std::vector<std::string> steps;
    // Weak, so a binding does not keep the view model alive. Once it is gone, FindLeaf finds
    // nothing.
    std::weak_ptr<NotifyObject> source;
    std::weak_ptr<NotifyObject> intermediate;
    base::Subscription sourceSubscription;
    base::Subscription intermediateSubscription;
    base::Subscription targetSubscription;
    base::Subscription commandSubscription;
    std::function<void()> onChanged;
    // True while a value is being pushed to the target. The target's own change report during that
    // time is an echo and must not be written back.
    bool updatingTarget = false;

    // Value bindings.
    std::type_index targetType = typeid(void);
    Apply apply;
    BindingOptions options;

    // Command bindings.
    std::shared_ptr<ICommand> command;
    // Set when the command was given directly; UpdateCommand then keeps it instead of looking it
    // up by path.
    bool fixedCommand = false;
    CommandBindingOptions commandOptions;

    // Needs steps and path filled in, and an entry already owned by a shared_ptr, since
    // weak_from_this gives an empty pointer otherwise. Throws on a bad path, before the entry
    // joins the set.
    void Start(const std::shared_ptr<NotifyObject>& sourceObject)
    {
        source = sourceObject;
        const auto& first = FindProperty(*sourceObject, steps[0], path);
        if (steps.size() == 2 && !first.GetObject)
            throw BindingError("the binding path '" + path + "' steps through '" + steps[0] +
                               "', which does not hold a notifying object");
        std::weak_ptr<Entry> weak = weak_from_this();
        sourceSubscription =
            sourceObject->PropertyChanged().Subscribe([weak](const std::string& name) {
                auto self = weak.lock();
                // An empty name stands for a change of any property, so it counts as a match.
                if (!self || !(name.empty() || name == self->steps[0]))
                    return;
                // The object in between must be replaced first, because Changed reads the leaf
                // through it.
                self->FollowIntermediate();
                self->Changed();
            });
        FollowIntermediate();
        // Checks the second step now when its object is already there.
        FindLeaf();
    }

    void FollowIntermediate()
    {
        if (steps.size() < 2)
            return;
        // The old object is let go before the new one is looked up. If the property now holds
        // null, the binding no longer reacts to the former object.
        intermediateSubscription.Reset();
        intermediate.reset();
        auto owner = source.lock();
        if (!owner)
            return;
        auto next = FindProperty(*owner, steps[0], path).GetObject(*owner);
        if (!next)
            return;
        intermediate = next;
        std::weak_ptr<Entry> weak = weak_from_this();
        intermediateSubscription =
            next->PropertyChanged().Subscribe([weak](const std::string& name) {
                auto self = weak.lock();
                if (self && (name.empty() || name == self->steps[1]))
                    self->Changed();
            });
    }

    // Empty when the object that should hold the leaf is absent, which is a normal state. If the
    // object is there but does not expose the last step, this throws.
    std::optional<Leaf> FindLeaf() const
    {
        auto owner = steps.size() == 2 ? intermediate.lock() : source.lock();
        if (!owner)
            return std::nullopt;
        const auto& info = FindProperty(*owner, steps.back(), path);
        return Leaf{std::move(owner), &info};
    }

    // Runs inside the source's change notification, so an exception is logged here and does not
    // reach whoever changed the property.
    void Changed()
    {
        try {
            onChanged();
        } catch (...) {
            BindingLogger()->Error(std::current_exception(),
                                   "the binding of '" + path + "' could not update its target");
        }
    }

    void UpdateValue()
    {
        const auto leaf = FindLeaf();
        updatingTarget = true;
        // Clears the flag on every way out, including a throw from the getter, the converter or
        // apply. A flag left set would silently block all later write-backs.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{updatingTarget};
        if (!leaf) {
            // Null tells the target that there is no value, for example when the object in the
            // middle of the path is missing. The converter is not asked in that case.
            apply(nullptr);
            return;
        }
        auto value = leaf->info->Get(*leaf->owner);
        if (options.Converter)
            value = options.Converter->ConvertAny(value, targetType, options.ConverterParameter,
                                                  options.Culture);
        apply(&value);
    }

    void WriteBack(std::any value)
    {
        if (updatingTarget)
            return;
        try {
            const auto leaf = FindLeaf();
            if (!leaf || !leaf->info->Set)
                return;
            if (options.Converter) {
                value = options.Converter->ConvertBackAny(
                    value, leaf->info->ValueType, options.ConverterParameter, options.Culture);
                // An empty result from the converter means there is nothing to write, so the
                // source keeps its value.
                if (!value.has_value())
                    return;
            }
            leaf->info->Set(*leaf->owner, value);
        } catch (...) {
            BindingLogger()->Error(std::current_exception(),
                                   "the binding of '" + path + "' could not update its source");
        }
    }

    void UpdateCommand()
    {
        // A command found by path is looked up anew each time, since the property may now hold
        // another one or the leaf may be gone; without a leaf the command stays null.
        if (!fixedCommand) {
            command.reset();
            if (const auto leaf = FindLeaf()) {
                if (!leaf->info->GetCommand)
                    throw BindingError("the binding path '" + path + "' does not name a command");
                command = leaf->info->GetCommand(*leaf->owner);
            }
        }
        commandSubscription.Reset();
        if (command) {
            std::weak_ptr<Entry> weak = weak_from_this();
            commandSubscription = command->CanExecuteChanged().Subscribe([weak] {
                if (auto self = weak.lock())
                    self->ReportEnabled();
            });
        }
        ReportEnabled();
    }

    void ReportEnabled()
    {
        // Without a command the target is reported as disabled.
        if (commandOptions.SetEnabled)
            commandOptions.SetEnabled(command && command->CanExecute(commandOptions.Parameter));
    }

    void Trigger()
    {
        try {
            // Asked again at the moment of the trigger, because SetEnabled is optional and a
            // target may fire although the command cannot run.
            if (command && command->CanExecute(commandOptions.Parameter))
                command->Execute(commandOptions.Parameter);
        } catch (...) {
            BindingLogger()->Error(std::current_exception(),
                                   "the command bound to '" + path + "' failed");
        }
    }
};

BindingSet::BindingSet(std::shared_ptr<NotifyObject> source) : source_(source)
{
    if (!source)
        throw std::invalid_argument("a binding set needs a source object");
}

BindingSet::~BindingSet() = default;

void BindingSet::ThrowTargetTypeMismatch(std::type_index target, std::type_index given)
{
    throw BindingError("a target of " + di::TypeName(target) + " received " + di::TypeName(given));
}

void BindingSet::AddValueBinding(std::string path, std::type_index targetType, Apply apply,
                                 TargetSubscriber subscribe, BindingOptions options)
{
    auto source = source_.lock();
    if (!source)
        throw BindingError("the source of the binding of '" + path + "' is gone");
    auto entry = std::make_shared<Entry>();
    // Parsed before the next line moves the string away.
    entry->steps = ParsePath(path);
    entry->path = std::move(path);
    entry->targetType = targetType;
    entry->apply = std::move(apply);
    entry->options = std::move(options);
    // A raw pointer is enough because the entry owns this function. A shared one would make the
    // entry own itself and never be freed.
    entry->onChanged = [raw = entry.get()] { raw->UpdateValue(); };
    entry->Start(source);
    // Without a subscriber the binding is one-way and nothing is ever written to the source.
    if (subscribe) {
        // Checked now when the property's owner is there; otherwise at the first write.
        const auto leaf = entry->FindLeaf();
        if (leaf && !leaf->info->Set)
            throw BindingError("the binding path '" + entry->path +
                               "' names a read-only property and cannot be two-way");
        std::weak_ptr<Entry> weak = entry;
        entry->targetSubscription = subscribe([weak](std::any value) {
            if (auto self = weak.lock())
                self->WriteBack(std::move(value));
        });
    }
    // Pushes the initial value. A failure here is only logged, and the binding is still kept, so a
    // later change can succeed.
    entry->Changed();
    bindings_.push_back(std::move(entry));
}

BindingSet& BindingSet::BindCommand(base::Event<>& trigger, std::string path,
                                    CommandBindingOptions options)
{
    auto source = source_.lock();
    if (!source)
        throw BindingError("the source of the binding of '" + path + "' is gone");
    auto entry = std::make_shared<Entry>();
    entry->steps = ParsePath(path);
    entry->path = std::move(path);
    entry->commandOptions = std::move(options);
    entry->onChanged = [raw = entry.get()] { raw->UpdateCommand(); };
    entry->Start(source);
    const auto leaf = entry->FindLeaf();
    // Checked here so that the caller gets the exception; the same check in UpdateCommand runs
    // under Changed and would only be logged.
    if (leaf && !leaf->info->GetCommand)
        throw BindingError("the binding path '" + entry->path + "' does not name a command");
    std::weak_ptr<Entry> weak = entry;
    entry->targetSubscription = trigger.Subscribe([weak] {
        if (auto self = weak.lock())
            self->Trigger();
    });
    entry->Changed();
    bindings_.push_back(std::move(entry));
    return *this;
}

BindingSet& BindingSet::BindCommand(base::Event<>& trigger, std::shared_ptr<ICommand> command,
                                    CommandBindingOptions options)
{
    if (!command)
        throw std::invalid_argument("BindCommand needs a command");
    auto entry = std::make_shared<Entry>();
    // There is no path to follow, so this text only serves as the name in log messages.
    entry->path = "(command)";
    entry->command = std::move(command);
    entry->fixedCommand = true;
    entry->commandOptions = std::move(options);
    std::weak_ptr<Entry> weak = entry;
    entry->targetSubscription = trigger.Subscribe([weak] {
        if (auto self = weak.lock())
            self->Trigger();
    });
    // Called directly, not through Changed, so an exception from CanExecute or SetEnabled reaches
    // the caller and the entry is not stored.
    entry->UpdateCommand();
    bindings_.push_back(std::move(entry));
    return *this;
}

void BindingSet::Clear()
{
    bindings_.clear();
}

} // namespace tavlo::mvvm
